#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "metagame/User.h"

namespace korvath {

struct NrbfSchema;

// The part of the profile the device keeps for offline play: the one record of "user.dat",
// in the binary object-serialisation format, its members in this order.
struct LocalUserData {
  // What the server lets an account hold: a save read back never cuts an account's coins or packs.
  static constexpr int kMaxCoins = 99999999;
  static constexpr int kMaxCardPacks = 100;

  std::string userID = "offline";
  std::string displayName = "Offline User";
  int coins = 0;
  int cardPacks = 0;
  std::vector<std::string> unlockedCards;
  std::vector<std::string> tutorialsCompleted;
  std::vector<std::string> flags;
  std::vector<User::OwnedCampaignData> ownedCampaigns;
  std::vector<User::QuestData> currentQuests;
  std::vector<std::string> completedIntroQuests;
  int lastQuestTime = 0;
  int lastQuestDismissTime = 0;
  std::vector<User::RivalData> unlockedRivals;
  int completedSoloGames = 0;
  int serverSaveCount = 0;
  bool hasLocalSave = false;
  // The texts ("currentQuests/0/cardID") that the file read held as "" rather than null, so that
  // they are written and shown as they were; any other empty text is null, as the game writes a
  // text it never set.
  std::set<std::string> emptyTexts;

  // The classes and members the file may hold, and nothing else.
  static const NrbfSchema& Schema();

  // The file's bytes.
  std::string Write() const;
  // The record in the bytes with coins and packs held to their ranges; none, with the reason,
  // when the bytes are no such record.
  static std::optional<LocalUserData> Read(std::string_view bytes, std::string& error);
  // Every member by its name, nested records included.
  nlohmann::ordered_json ToJson() const;
};

}  // namespace korvath
