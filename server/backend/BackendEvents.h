#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <random>
#include <string>

#include "server/backend/AccountStore.h"
#include "server/backend/Economy.h"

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
};

using EventHandler = nlohmann::json (*)(EventContext&);

struct EventEntry {
  EventHandler handler = nullptr;
  bool adminOnly = false;  // cheats and tests
};

// The event of that key; none when there is no such event.
const EventEntry* FindEvent(const std::string& eventKey);

// This month's statistics as script data keys ("score" ... "leaderboardEntryCount").
nlohmann::json MonthKeys(AccountStore& store, int64_t accountID, int64_t month);

}  // namespace korvath::server
