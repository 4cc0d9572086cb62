#pragma once

#include <optional>
#include <string>
#include <vector>

namespace korvath {

class Tutorial;

// The local player's whole account and progress. One instance, owned by the menu controller;
// filled by the account download, the local save file and the answers of the backend events.
class User {
 public:
  /* NESTED RECORDS */

  // One rival's progress.
  struct RivalData {
    std::string rivalID;
    int xp = 0;
    int excessXP = 0;  // copies gained beyond what the rival's levels can take
    int addedXP = 0;   // copies added by the current pack or reward
    std::vector<std::string> pinnedCards;  // slot 0 first, without gaps
    bool dirty = false;                    // the pin list changed and has not been sent yet

    RivalData() = default;
    explicit RivalData(std::string id) : rivalID(std::move(id)) {}
    RivalData GetCopy() const;  // the same id, xp, excess and pins; addedXP 0, not dirty
  };

  // One current quest.
  struct QuestData {
    std::string questID;
    int progress = 0;
    std::string rivalID;
    std::string cardID;
    std::string rewardRivalID;

    bool IsDifferentThan(const QuestData& other) const;
    static bool IsNotEmpty(const std::string& text) { return !text.empty(); }
    std::string ToString() const;
    void SetRecentProgress(bool recent) { _hasRecentProgress = recent; }
    bool HasRecentProgress() const { return _hasRecentProgress; }

   private:
    bool _hasRecentProgress = false;
  };

  // A campaign bought, with its progress.
  struct OwnedCampaignData {
    std::string campaignID;
    int numParts = 0;         // parts owned
    int levelCompleted = -1;  // index of the last level beaten, -1 for none
    int levelClaimed = -1;    // index of the last level whose reward was claimed, -1 for none
  };

  // What a claim booked: its coins, or its card or rival copies with the science any of them
  // turned into (a card already owned, copies beyond the rival's full experience).
  struct GrantedReward {
    int coins = 0;
    std::string cardID;
    std::string rivalID;
    int addedXP = 0;
    int science = 0;
  };

  // The result of opening one pack, sent to the backend.
  struct CardPackData {
    std::vector<std::string> recycledCardIDs;
    std::vector<RivalData> rivalDatas;  // working copies of the rivals the pack touched
    std::vector<std::string> cardIDs;   // the cards drawn
    int science = 0;
    bool hasEpic = false;

    // The pack's copy of the rival's record, made from the profile's on first use.
    RivalData& GetOrAddRivalDataCopy(User& user, const std::string& rivalID);
  };

  enum class UserRankLevel { NONE = 0, EMPIRE = 1, KINGDOM = 2, REALM = 3, PROVINCE = 4, COUNTY = 5, CITY = 6, TOWN = 7, SETTLEMENT = 8 };

  struct UserStatsData;

  // A month's place on the ladder.
  struct UserRank {
    UserRankLevel rankLevel = UserRankLevel::NONE;
    std::string rankName;
    float rankPercentage = 0;
    std::string rankDetails;

    UserRank() = default;
    explicit UserRank(const UserStatsData& stats) { CalculateUserRank(stats); }
    void CalculateUserRank(const UserStatsData& stats);
    std::string ToString() const { return rankName; }
    static std::string AddOrdinal(int n);
    static int RankLevelToReward(UserRankLevel level);  // the monthly reward in coins
  };

  // One month of ladder statistics.
  struct UserStatsData {
    int score = 0;
    int position = 0;
    int wins = 0;
    int losses = 0;
    int abandons = 0;
    int ties = 0;
    int leaderboardEntryCount = 0;
    UserRank userRank;

    UserStatsData() : UserStatsData(0, 0, 0, 0, 0, 0, 0) {}
    UserStatsData(int score, int position, int wins, int losses, int abandons, int ties, int leaderboardEntryCount);
    void UpdateUserStatsData(int score, int position, int wins, int losses, int abandons, int ties,
                             int leaderboardEntryCount);
  };

  /* USER FLAGS */
  static constexpr const char* USERFLAG_NO_SHOW_NEW_USER_SCREEN = "NoShowNewUserScreen";
  static constexpr const char* USERFLAG_NO_SHOW_LEARN_TIP = "NoShowLearnTip";
  static constexpr const char* USERFLAG_FULL_LOADOUT = "FullLoadout";
  static constexpr const char* USERFLAG_NO_SHOW_BUY_PACK_TIP = "NoShowBuyPackTip";
  static constexpr const char* USERFLAG_BOUGHT_EMOTE_WITH_COINS = "BoughtEmoteWithCoins";
  static constexpr const char* USERFLAG_NO_SHOW_STEAM_STORE_DIALOG_1 = "NoShowSteamStoreDialog_1";
  static constexpr const char* USERFLAG_NO_SHOW_STEAM_STORE_DIALOG_2 = "NoShowSteamStoreDialog_2";
  static constexpr const char* USERFLAG_NO_SHOW_STEAM_STORE_DIALOG_3 = "NoShowSteamStoreDialog_3";
  static constexpr const char* USERFLAG_NO_SHOW_MOBILE_STORE_DIALOG_1 = "NoShowMobileStoreDialog_1";
  static constexpr const char* USERFLAG_NO_SHOW_MOBILE_STORE_DIALOG_2 = "NoShowMobileStoreDialog_2";
  static constexpr const char* USERFLAG_NO_SHOW_MOBILE_STORE_DIALOG_3 = "NoShowMobileStoreDialog_3";
  static constexpr const char* USERFLAG_NO_SHOW_RATINGS_DIALOG_1 = "NoShowRatingsDialog_1";
  static constexpr const char* USERFLAG_NO_SHOW_RATINGS_DIALOG_2 = "NoShowRatingsDialog_2";
  static constexpr const char* USERFLAG_NO_SHOW_NEWS_2 = "NoShowNews_2";
  static constexpr const char* USERFLAG_ACCEPTED_GDPR_DIALOG = "AcceptedGDPRDialog";
  static constexpr const char* USERFLAG_NO_SHOW_ZIMBREL_1 = "NoShowZimbrel_1";
  static constexpr const char* USERFLAG_SETTING_NO_MUSIC = "NoMusic";
  static constexpr const char* USERFLAG_SETTING_NO_SFX = "NoSFX";
  static constexpr const char* USERFLAG_SETTING_FAST_MODE = "FastMode";
  static constexpr const char* USERFLAG_SETTING_SAVE_BATTERY = "SaveBattery";

  /* PROFILE */
  std::string userID;  // the backend account id, or "offline" for a save of no account
  std::string displayName;
  int science = 0;
  int cardPacks = 0;
  int packsSinceEpic = 0;
  int created = 0;
  std::vector<std::string> tutorialsCompleted;
  std::vector<std::string> flags;
  bool loaded = false;  // holds a downloaded account or a loaded save file
  std::vector<RivalData> unlockedRivals;  // one record per rival id, in the order they were added
  std::vector<QuestData> currentQuests;
  std::vector<std::string> completedIntroQuests;
  std::vector<OwnedCampaignData> ownedCampaigns;
  bool admin = false;
  int lastQuestTime = 0;
  int lastQuestDismissTime = 0;
  int lastMonthlyStatsRewardTime = 0;
  UserStatsData thisMonthStats;
  UserStatsData previousMonthStats;
  UserStatsData bestMonthStats;
  int completedMPGames = 0;
  int completedSoloGames = 0;
  std::optional<std::vector<std::string>> customEmotes;  // none until the account download sets it
  int serverSaveCount = 0;  // the backend's save counter, as last reported
  bool hasLocalSave = false;  // offline progress the backend has not received yet

  /* CURRENCIES AND COLLECTION */
  int coins() const { return coins_; }
  void SetCoins(int value);  // and saves the local file
  void SetCoinsWithoutSavingLocally(int value);
  const std::vector<std::string>& unlockedCards() const { return unlockedCards_; }
  void SetUnlockedCards(std::vector<std::string> cards);  // and saves the local file
  void SetUnlockedCardsWithoutSavingLocally(std::vector<std::string> cards);

  /* FLAGS, TUTORIALS, QUESTS, CAMPAIGNS */
  bool HasFlag(const std::string& flag) const;
  void SetFlag(const std::string& flag, bool on);  // adds it once, or removes it; and saves the local file
  bool CompletedTutorial(const std::string& tutorialID) const;
  // The first of the tutorial manager's live tutorials not completed yet; none without one.
  Tutorial* GetNextTutorialToComplete() const;
  bool CanDismissQuest(const QuestData& quest) const;
  bool HasACompleteQuest() const;  // some current quest is complete (the empire button's badge)
  // The first owned record of the campaign; none, or with autoCreate a new one appended.
  OwnedCampaignData* GetOwnedCampaignDataByID(const std::string& campaignID, bool autoCreate);

  /* RIVALS */
  // The selected rival: the rival table's first when none is stored.
  const std::string& rivalID();
  void SetRivalID(std::string id);  // and saves the local file
  void SetRivalIDWithoutSavingLocally(std::string id) { rivalID_ = std::move(id); }
  const std::string& storedRivalID() const { return rivalID_; }  // "" while none is chosen
  std::vector<std::string> pinnedCardsForSelectedRival();
  RivalData& GetRivalData(const std::string& rivalID);  // a missing record is created and added
  const RivalData* FindRivalData(const std::string& rivalID) const;  // null when there is none
  int GetRivalXP(const std::string& rivalID);
  int TotalRivalXP() const;  // over the rivals of the rival table only
  int GetSlotsUnlockedForRival(const std::string& rivalID);
  int GetXPNeededForLevel(const std::string& rivalID, int level) const;
  int GetXPNeededForSlot(const std::string& rivalID, int slotIndex);
  int GetXPProgressForSlot(const std::string& rivalID, int slotIndex);
  std::vector<std::string> GetPinnedCardsForRival(const std::string& rivalID, bool autoFill);
  void PinRivalCard(const std::string& rivalID, const std::string& cardID, int index);  // -1 appends
  int RemovePinnedCard(const std::string& rivalID, const std::string& cardID);  // the former index or -1
  void PinRandomCardsInEmptySlots(const std::string& rivalID);

 private:
  bool IsCardAvailable(const std::string& cardID) const;

  int coins_ = 0;
  std::vector<std::string> unlockedCards_;
  std::string rivalID_;
};

}  // namespace korvath
