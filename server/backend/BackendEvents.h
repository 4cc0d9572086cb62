#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "server/backend/AccountStore.h"
#include "server/backend/Economy.h"
#include "server/backend/MatchCheck.h"
#include "server/backend/MatchStore.h"

namespace korvath::server {

// What one named event works on: the account, locked for the event's transaction.
struct EventContext {
  AccountStore& store;
  Account& account;
  const nlohmann::json& attributes;
  const Economy& economy;
  std::mt19937_64& rng;
  int64_t now = 0;
  int minimumAPIVersion = 7;
  std::string tokenHash;  // the session that sent the event
  bool changed = false;   // the profile must be written back
  MatchStore& matches;    // the account's tickets and checked records
  MatchCheck& checker;    // plays match records
  RelayedMatches& relayed;  // what the rooms relay on tickets, while a room lives
};

using EventHandler = nlohmann::json (*)(EventContext&);

struct EventEntry {
  EventHandler handler = nullptr;
  bool adminOnly = false;     // cheats and tests
  bool operatorOnly = false;  // the operators' watch of the game
  // Pays or charges: the request carries a "requestId", and a resend of it gets the first answer
  // without being booked again.
  bool pays = false;
};

// Typed attributes: a whole number in the int range, printable text of at most maxLength bytes;
// anything else is refused with BAD_VALUE.
int Int(const nlohmann::json& attributes, const char* key);
std::optional<int> OptionalInt(const nlohmann::json& attributes, const char* key);
std::string Text(const nlohmann::json& value, const char* key, size_t maxLength = 64);
std::string Str(const nlohmann::json& attributes, const char* key, size_t maxLength = 64);
// Text a player may show other players: no control characters (C0, DEL, C1) and no marks,
// embeddings, overrides or isolates that turn the direction of the text around it.
bool IsPlainText(std::string_view text);

// Whole numbers of the profile; Set holds them to 0 ... Economy::kMaxCoins and marks the profile changed.
int Get(const EventContext& context, const char* key);
void Set(EventContext& context, const char* key, int64_t value);
// The profile's values of keys (an answer also carries the save count when the event saved the profile).
nlohmann::json Keys(const EventContext& context, std::initializer_list<const char*> keys);

// The event of that key; none when there is no such event.
const EventEntry* FindEvent(const std::string& eventKey);

// This month's statistics as script data keys ("score" ... "leaderboardEntryCount").
nlohmann::json MonthKeys(AccountStore& store, int64_t accountID, int64_t month);

}  // namespace korvath::server
