#pragma once

#include <optional>
#include <string>
#include <vector>

#include "metagame/User.h"

namespace korvath {

// One entry of the quest table: a short goal that pays coins or rival cards. Immutable; the
// player holds concrete copies (User::QuestData) with their rival, card and progress.
class Quest {
 public:
  enum class QuestLine { Intro = 0, Main = 1 };
  enum class RewardType { Coins = 0, RivalCardsSame = 1, RivalCardsNew = 2, RivalCardsRandom = 3 };
  enum class QuestType {
    CompleteGame = 0,
    WinGame = 1,
    Tutorials = 2,
    ViewRules = 3,
    ActivateAbilities = 4,
    KnockoutEnemies = 5,
    EarnConquestVP = 6,
    EarnCultureVP = 7,
  };
  static constexpr const char* RANDOM_RIVAL = "RandomRival";
  static constexpr const char* RANDOM_CARD = "RandomCard";

  static Quest CreateQuest(std::string id, std::string title, std::string description, QuestLine questLine,
                           RewardType rewardType, int rewardValue, std::optional<std::vector<int>> gameTypes,
                           QuestType questType, int count, std::string rivalID = "", std::string cardID = "");

  const std::string& id() const { return _id; }
  QuestLine questLine() const { return _questLine; }
  RewardType rewardType() const { return _rewardType; }
  QuestType questType() const { return _questType; }
  int rewardValue() const { return _rewardValue; }
  int count() const { return _count; }

  // A concrete copy for the player; none when its random rival cannot be resolved (no rare
  // rival is owned), so such a quest is not offered.
  std::optional<User::QuestData> CreateQuestData(const User& user) const;
  bool Matches(const User::QuestData& questData, QuestType questType, std::optional<int> gameType,
               const std::string& rivalID, const std::optional<std::vector<std::string>>& cardIDs) const;
  int GetProgress(const User& user, const User::QuestData& questData) const;  // tutorials: the completed ones
  bool IsComplete(const User& user, const User::QuestData& questData) const;
  std::string GetTitle(const User::QuestData& questData) const;
  std::string GetDescription(const User::QuestData& questData) const;
  std::string GetGameType() const;  // the label of the game types on the quest card

 private:
  std::string Fill(std::string text, const User::QuestData& questData) const;

  std::string _id;
  std::string _title;
  std::string _description;
  QuestLine _questLine = QuestLine::Intro;
  RewardType _rewardType = RewardType::Coins;
  int _rewardValue = 0;
  std::optional<std::vector<int>> _gameTypes;
  QuestType _questType = QuestType::CompleteGame;
  int _count = 0;
  std::string _rivalID;
  std::string _cardID;
};

}  // namespace korvath
