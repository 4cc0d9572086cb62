#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace korvath {

// The signed-in player's profile: filled by the account download, the backend's event answers
// and the local save.
class User {
 public:
  // One rival's progress.
  struct RivalData {
    std::string rivalID;
    int xp = 0;
    int excessXP = 0;
    int addedXP = 0;
    std::vector<std::string> pinnedCards;
    bool dirty = false;
  };
  // One current quest.
  struct QuestData {
    std::string questID;
    int progress = 0;
    std::string rivalID;
    std::string cardID;
    std::string rewardRivalID;
  };
  // A campaign bought, with its progress.
  struct OwnedCampaignData {
    std::string campaignID;
    int numParts = 0;
    int levelCompleted = -1;
    int levelClaimed = -1;
  };
  // The result of opening one card pack.
  struct CardPackData {
    std::vector<std::string> recycledCardIDs;
    std::vector<RivalData> rivalDatas;
    std::vector<std::string> cardIDs;
    int science = 0;
    bool hasEpic = false;
  };
  // One month of the ladder.
  struct UserStatsData {
    int score = 0, position = 0, wins = 0, losses = 0, abandons = 0, ties = 0, leaderboardEntryCount = 0;
    void UpdateUserStatsData(int score, int wins, int losses, int abandons, int ties, int position,
                             int leaderboardEntryCount);
  };

  std::string userID;
  std::string displayName;
  int coins = 0;
  int science = 0;
  int cardPacks = 0;
  int packsSinceEpic = 0;
  std::vector<std::string> unlockedCards;
  int created = 0;
  std::vector<std::string> tutorialsCompleted;  // ids of the tutorials the user has finished
  std::vector<std::string> flags;  // named per-user switches such as "FastMode"
  bool loaded = false;
  std::map<std::string, RivalData> unlockedRivals;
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
  std::optional<std::vector<std::string>> customEmotes;
  int serverSaveCount = 0;

  bool HasFlag(const std::string& flag) const;
  bool CompletedTutorial(const std::string& tutorialID) const;
};

}  // namespace korvath
