#pragma once

#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace korvath::server {

// The server's own prices and drop tables: every grant and price of the backend comes from here,
// never from what a client sends.
struct Economy {
  static constexpr int kCardPackPrice = 100;        // coins per card pack
  static constexpr int kCardsPerPack = 3;
  static constexpr int kMaxPacksWithoutEpic = 49;   // then an epic card is forced
  static constexpr int kMaxCardPacks = 100;         // unopened packs an account may hold
  static constexpr int kMaxPacksPerPurchase = 10;
  static constexpr int kCampaignPartPrice = 0;      // the campaigns come free with this edition
  static constexpr int kPartsPerCampaign = 3;
  static constexpr int kLevelsPerCampaignPart = 2;
  static constexpr int kMaxCoinsPerGrant = 1000;    // the largest single reward (a month's top rank)
  static constexpr int kMaxCoins = 99999999;
  static constexpr int kCoinsPerTutorial = 50;      // a tutorial's first completion
  static const std::vector<std::string> kRewardedTutorials;  // the tutorials whose first completion pays
  // A quest's reward and the progress that completes it (for a tutorials quest, the number of
  // tutorials completed). Intro quests pay once per account. A quest pays coins, or copies of its
  // reward rival's card: the quest's own rival, or the rare rival its record names.
  // What a checked match adds to a quest: a won match, a match played to its end, or the
  // player's statistic of the match; none for the quests no match moves. The rulebook quest is no
  // match: its progress is the game's word, up to its goal (an intro quest, paid once an account).
  enum class QuestKind { NONE, WIN, COMPLETE, CULTURE_VP, CONQUEST_VP, KNOCKOUTS, ABILITIES, VIEW_RULES };
  struct QuestReward {
    std::string questID;
    int coins = 0;
    int goal = 0;
    bool intro = false;
    bool countsTutorials = false;
    int rivalCopies = 0;
    bool ownRival = false;
    QuestKind kind = QuestKind::NONE;
    std::vector<int> gameTypes;  // the kinds of match that count
  };
  static const QuestReward* FindQuestReward(const std::string& questID);  // none for a quest the game lacks
  // The coins of a month's rank: the player's share of the leaderboard below it, in bands from
  // 1000 at the top 5% down to 100; 0 without a position.
  static int MonthlyRankReward(int64_t position, int64_t entryCount);
  static int DrawGameReward(int rewardType, std::mt19937_64& rng);  // one chest of the tier (0 to 2)
  static constexpr int kOfflineMatchesPerDay = 40;  // offline records one account may book a day
  static bool IsLadderGameType(int gameType) { return gameType == 2 || gameType == 3; }
  // The chest tier of a match of a kind with a result word ("Won", "WonByForfeit", "Lost",
  // "Tied", ...): 0 low, 1 medium, 2 high, -1 for no chest.
  static int GameRewardTier(int gameType, const std::string& result);
  static constexpr int kRareRivalRarity = 4;        // the rivals quests pay copies of
  // The rivals every account starts with, each at the experience that unlocks it; the game adds
  // the same three to a save with two rivals or fewer.
  static const std::vector<std::string> kStarterRivals;  // ziana, nairi, kubra
  static constexpr int kStarterRivalXP = 2;
  static const std::vector<int> kXPPerRivalLevel;   // 2, 3, 3
  static int MaxRivalXP();                          // 8
  static int UnlockedSlots(int xp);                 // card slots a rival's experience has unlocked
  static float ChancePerRarity(int rarity);
  static int ScienceCostPerRarity(int rarity);
  static int ScienceGainPerRarity(int rarity);

  // What beating a campaign level pays once it is claimed: the card, or copies of a rival card.
  struct CampaignReward {
    std::string rewardID;
    int rivalCopies = 0;  // 0: rewardID is a card
  };
  // None for a level that no campaign has.
  static std::optional<CampaignReward> CampaignLevelReward(const std::string& campaignID, int level);

  std::map<std::string, int> cardRarity;            // every card id
  std::vector<std::string> packCards;               // cards packs can give, table order
  std::vector<std::pair<std::string, int>> rivals;  // rival id and rarity (4 or 5), table order

  // Reads cards.csv and rivals.csv from the data folder; none (and error set) when they are unusable.
  static std::optional<Economy> Load(std::string& error);
  int RivalRarity(const std::string& rivalID) const;  // 0 when unknown
  bool IsCard(const std::string& cardID) const { return cardRarity.count(cardID) != 0; }
};

// One pack drawn for a profile (Profile JSON, see Profile.h).
struct DrawnPack {
  std::vector<std::string> cardIDs;          // newly unlocked
  std::vector<std::string> recycledCardIDs;  // already owned: turned into science
  std::map<std::string, int> rivalCopies;    // rival id -> copies gained
  std::map<std::string, int> rivalExcess;    // rival id -> copies beyond the maximum, turned into science
  int science = 0;                           // science gained
  bool hasEpic = false;
};

// Draws a pack of kCardsPerPack items from what the profile still lacks. After
// kMaxPacksWithoutEpic packs without an epic card or epic rival, the pack's draws are epic ones
// (a card one time in three, a rival two in three) until an epic comes.
DrawnPack DrawCardPack(const nlohmann::json& profile, const Economy& economy, std::mt19937_64& rng);

}  // namespace korvath::server
