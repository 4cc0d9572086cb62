#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/MatchContext.h"
#include "metagame/Quest.h"
#include "platform/runtime/Component.h"

namespace korvath {

// The quest table and the rules of the player's three quest slots: which quest comes next, the
// refill, progress from matches and the rule sheet, removal (claim or dismissal) and the save.
class QuestManager : public Component {
 public:
  using Completion = std::function<void(bool success)>;

  static constexpr InContext<&MatchContext::questManager> instance{};

  std::vector<Quest> allQuests;  // the intro line, groups 1 to 3, then the retired quests
  std::vector<const Quest*> introQuestLine;
  std::vector<const Quest*> mainQuestGroup1;
  std::vector<const Quest*> mainQuestGroup2;
  std::vector<const Quest*> mainQuestGroup3;
  float group1Chance = 0.6f;
  float group2Chance = 0;
  float group3Chance = 0.4f;
  std::optional<User::QuestData> questThatWasJustDismissed;  // a replacement may not be too similar

  QuestManager();
  ~QuestManager() override;

  const Quest* GetQuestByID(const std::string& questID) const;
  static bool AreQuestsTooSimilar(const User::QuestData& one, const User::QuestData& two);
  const std::vector<const Quest*>& GetRandomMainQuestGroup() const;
  std::optional<User::QuestData> GetNextQuest();
  void CheckAndRefillQuests(std::optional<std::string> completedIntroQuestID = std::nullopt,
                            std::optional<int> lastQuestDismissTime = std::nullopt, Completion onComplete = nullptr,
                            bool forceSave = false);
  // Takes the quest (the held copy equal to questDataToRemove) out, refills and saves; false
  // when no such copy is held.
  bool RemoveQuest(const User::QuestData& questDataToRemove, std::optional<int> lastQuestDismissTime = std::nullopt,
                   Completion onComplete = nullptr);
  bool UpdateQuestProgress(Quest::QuestType questType, std::optional<int> gameType, const std::string& rivalID,
                           const std::optional<std::vector<std::string>>& cardIDs, int amount, bool doNotSave,
                           Completion onComplete = nullptr);
  void SaveCurrentQuests(std::optional<std::string> completedIntroQuestID, std::optional<int> lastQuestTime,
                         std::optional<int> lastQuestDismissTime, Completion onComplete);
  std::string GetCurrentStateKey() const;

 private:
  User& user() const;
  void BuildTable();
};

}  // namespace korvath
