#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/MatchContext.h"
#include "metagame/LocalUserData.h"
#include "metagame/OfflineMatches.h"
#include "metagame/User.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace korvath {

class Dialog;
class FileStore;

// Owns the local save file "user.dat" in the persistent data folder: writes the profile after
// each change, loads it for offline play, runs the profile's operations locally while offline,
// and merges offline progress into the account after the next login.
class LocalStorageManager : public Component {
 public:
  static constexpr InContext<&MatchContext::localStorageManager> instance{};
  static constexpr const char* NO_USER_USERID = "offline";

  static constexpr const char* kFilename = "user.dat";
  // Beside the save, what its fixed record has no member for: the selected rival and the science.
  static constexpr const char* kChoicesFilename = "choices.json";

  std::string filename = kFilename;
  bool doingMerge = false;
  std::optional<LocalUserData> localUserDataForMerge;  // the save being merged

  LocalStorageManager();
  ~LocalStorageManager() override;

  /* THE SAVE FILE */
  // Writes the profile's saved part; nothing while it is not loaded or a merge runs.
  void SaveUser(const User& user);
  void OverwriteLocalSaveFile(const LocalUserData& data);
  // The file's record, clamped; a new record without a file. A file that is no such record
  // counts as none: one warning line, and it is kept aside as "<filename>.damaged".
  LocalUserData LoadUserData();
  void LoadIntoUser(User& user);
  // The selected rival and the science kept beside the save, when there are any.
  void LoadChoicesInto(User& user);

  /* OFFLINE TWINS: the backend client runs these while offline and calls back with their answer,
     false when the operation could not be done (not enough coins, no pack to open). */
  bool SetTutorialCompleted(const std::string& tutorialID);
  bool AddCoins(int coins);
  bool AddFlag(const std::string& flag);
  bool RemoveFlag(const std::string& flag);
  bool SetRivalData(const std::string& rivalID, const User::RivalData& rivalData, int scienceCost);
  bool BuyCampaign(int coins, const std::string& campaignID, int numParts);
  bool SetCompletedCampaignLevel(const std::string& campaignID, int levelCompleted);
  // A claim and its reward, booked as the server books them; granted says what was booked.
  bool ClaimCampaignReward(const std::string& campaignID, int levelClaimed, User::GrantedReward& granted);
  // The reward of a quest that already left the list: the quest's coins, or its rival copies.
  bool ClaimQuestReward(const User::QuestData& quest, User::GrantedReward& granted);
  bool CraftCard(int science, const std::string& cardID);
  bool BuyCardPack(int coins, int cardPacks);
  // Books the drawn pack and writes back what it booked: rival copies beyond full experience become
  // excessXP, and they and the recycled cards add their science.
  bool OpenCardPack(User::CardPackData& cardPackData);
  bool SetCurrentQuests(const std::vector<User::QuestData>& questDatas,
                        const std::optional<std::string>& completedIntroQuestID, std::optional<int> lastQuestTime,
                        std::optional<int> lastQuestDismissTime);

  /* WHAT OFFLINE PLAY EARNED: the records of its matches and the packs it opened, for the merge */
  void KeepOfflineMatch(OfflineMatch match);
  int OfflinePacksOpened() const;
  void ForgetOfflinePacksOpened();  // once the merge has booked them
  // The merge's step for the kept record at index: booked, it is removed; refused, the merge
  // passes it by until the next login.
  void SettleOfflineMatch(size_t index, bool booked);
  size_t matchesPassedBy() const { return matchesPassedBy_; }

  /* OFFLINE MERGE */
  // A save of the account that this device's own request made (the count its answer told): the
  // account's progress beyond a save counts as another device's only where it was not made here.
  void NoteOwnSave(const std::string& userID, int serverSaveCount);
  // After an account download: pushes what the save has and the account lacks, one event per pass.
  void MergeOfflineDataIntoUser(User& user);
  void TryMergeOfflineDataIntoUser(User& user, LocalUserData& save, bool shouldMergeUsers);

 private:
  size_t matchesPassedBy_ = 0;  // kept records this merge has tried and not booked
  FileStore& Store() const;
  void WriteUser(const User& user);
  void WriteChoices(const User& user);
  std::optional<LocalUserData> ReadFile(const std::string& name);
  static std::string AccountFileName(const std::string& userID);
  User* Profile() const;
  void ShowDataConflict(User& user);
  void FinishMerge(User& user);
  static bool Offline();

  std::string mergedAccountFile_;  // the kept save of this account being merged, removed at the finish
  std::string mergingUserID_;      // the account being merged
  std::set<std::string> sentSteps_;  // the steps this merge has sent
  static constexpr size_t kOwnSavesKept = 256;
  std::string ownSavesUserID_;  // the account whose own saves are kept
  std::set<int> ownSaves_;      // the save counts of this run's own requests, the latest kept
  bool OwnSavesOnly(const std::string& userID, int after, int upTo) const;
  int mergeRun_ = 0;  // completions of an earlier merge are ignored
  Ref<Dialog> savingDialog_;
};

}  // namespace korvath
