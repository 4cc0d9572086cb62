#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/MatchContext.h"
#include "metagame/OfflineMatches.h"
#include "metagame/User.h"

namespace korvath {

// What the profile and the offline merge ask of the backend client (BackendClient, which
// implements it, sets `instance` and clears it when destroyed). Each operation calls back with
// whether it was booked; while the app is offline the client runs the operation's local twin
// (LocalStorageManager) and calls back with its answer, or calls back false.
class ProfileBackend {
 public:
  using Completion = std::function<void(bool)>;

  static constexpr InContext<&MatchContext::profileBackend> instance{};  // none while no backend client exists

  virtual ~ProfileBackend() = default;

  virtual void SetTutorialCompleted(const std::string& tutorialID, Completion onComplete) = 0;
  virtual void AddFlag(const std::string& flag, Completion onComplete, bool triggerOfflineError) = 0;
  virtual void SetRivalData(const std::string& rivalID, const User::RivalData& rivalData, int scienceCost,
                            Completion onComplete, bool doNotUpdateClientRivalDataOnReturn,
                            bool doNotNotifyOnFailure) = 0;
  virtual void SetCurrentQuests(const std::vector<User::QuestData>& questDatas,
                                const std::optional<std::string>& completedIntroQuestID,
                                std::optional<int> lastQuestTime, std::optional<int> lastQuestDismissTime,
                                Completion onComplete) = 0;
  // The merge events: each sends what the save has and the account lacks.
  virtual void OfflineMergeMatch(const OfflineMatch& match, Completion onComplete) = 0;
  virtual void OfflineMergeCurrencies(int coins, int cardPacks, Completion onComplete) = 0;
  virtual void OfflineMergeUnlockedCards(const std::vector<std::string>& cardIDs, Completion onComplete) = 0;
  virtual void OfflineMergeCompletedIntroQuests(const std::vector<std::string>& completedIntroQuests,
                                                Completion onComplete) = 0;
  virtual void OfflineMergeOwnedCampaigns(const std::string& campaignID, int numParts, int levelCompleted,
                                          int levelClaimed, Completion onComplete) = 0;
  virtual void OfflineMergeCompletedGames(int completedSoloGames, Completion onComplete) = 0;
};

}  // namespace korvath
