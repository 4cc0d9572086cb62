#pragma once

#include <optional>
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
  static constexpr int kMaxCoins = 99999;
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
