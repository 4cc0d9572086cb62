#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "cards/RarityEnum.h"
#include "engine/GameResult.h"
#include "engine/GameRewardType.h"
#include "engine/MatchContext.h"
#include "engine/MatchMetagame.h"
#include "platform/runtime/Component.h"
#include "shell/ShopItem.h"

namespace korvath {

class Dialog;
class User;

// The metagame: the economy's tables, the bookkeeping at both ends of a match (ladder, flag,
// quests, the statistics dialog, the reward chest) and the hand-back to the menus. The match
// calls it as its MatchMetagame: the engine at both ends, the statistics dialog when it closes.
class MetagameManager : public Component, public MatchMetagame {
 public:
  static constexpr InContext<&MatchContext::metagameManager> instance{};

  /* ECONOMY TABLES */
  // Drop chance of the rarities 1 to 5 (common, rare, epic, rare rival, epic rival); they add up to 1.
  static constexpr std::array<float, 5> chancePerRarity{0.75f, 0.10f, 0.01f, 0.12f, 0.02f};
  // Science for a card already owned, or a rival card beyond the maximum experience.
  static constexpr std::array<int, 5> scienceGainPerRarity{3, 25, 250, 25, 125};
  static int ScienceGain(RarityEnum rarity);  // 0 for starter cards
  // How many of the 20 chests carry a tier's first, second and third value, and the values.
  static constexpr std::array<int, 3> gameRewardChances{14, 4, 2};
  static constexpr std::array<int, 3> gameRewardsLow{10, 15, 25};
  static constexpr std::array<int, 3> gameRewardsMedium{20, 30, 50};
  static constexpr std::array<int, 3> gameRewardsHigh{40, 60, 100};
  static constexpr int questRefillInterval = 0;  // seconds between main-quest refills

  static constexpr int coinsPerTutorial = 50;
  static constexpr int coinsPerWin = 15;  // the coin amount that plays the fanfare
  static constexpr int baseCoinsPerCardPack = 100;
  static constexpr int cardsPerCardPack = 3;
  static constexpr int maxPacksWithoutEpic = 49;
  static constexpr int maxQuests = 3;
  static constexpr int questDismissInterval = 86400;
  static constexpr int partsPerCampaign = 3;
  static constexpr int levelsPerCampaignPart = 2;
  static constexpr int coinCostPerCampaignPart = 1000;

  static const std::array<int, 3>& GameRewards(GameRewardType rewardType);  // a tier's coin values

  // Scene templates.
  std::string rivalCardTemplate = "RivalCard";
  std::string goldCoinChestTemplate = "GoldCoinChest";
  std::string coinShowerTemplate = "CoinShower";
  std::string rewardSelectorTemplate = "GameRewardSelector";

  MetagameManager();
  ~MetagameManager() override;
  void Awake() override;  // registers the console commands

  User& user() const;  // the shell's profile

  /* MATCH START AND END */
  // The server's ticket of this match, dealt before it started ("" for none): its record is
  // booked on it at the end, and its chest claimed with it.
  std::string matchTicket;
  void HandleGameStart() override;
  static bool IsMultiplayerGameForRewards();
  void HandleGameOver(GameResult result, const std::string& otherPlayerName) override;
  void CalculateRewardsAndQuestProgress(GameResult result, const std::string& otherPlayerName);
  static bool IsCoinEarningGame(GameResult result, GameRewardType& rewardType, std::string& message);
  static std::string GetOppString(int gameType);
  static std::string GetResultText(GameResult result);
  void HandleGameOverDialogClose(const std::string& rewardMessage, int coinsWon, bool showRewardSelector,
                                 GameResult result, GameRewardType rewardType) override;
  void HandleRulesViewed() override;  // the quest that asks for it
  void HandleEndOfRewardDisplay();
  void UnlockAllCardsCheat();

  /* DROPS AND RIVAL PROGRESSION */
  // One rarity by the chances, from the runtime's everyday generator; common when none is hit.
  static RarityEnum GetRandomCardDrop();
  static RarityEnum GetRandomEpicCardDrop();  // an epic card one time in three, else an epic rival
  // GetRandomCardDrop until the rarity is no rival one: common, rare or epic.
  static RarityEnum GetRandomCardDropExcludingRivalCards();
  int GetXPNeededForNextLevel(const std::string& rivalID) const;  // -1 at the top
  // The level-up dialog when xpAfterAdd is exactly a level's threshold; the dialog or none.
  Dialog* ShowRivalLevelUpIfNecessary(const std::string& rivalID, int xpAfterAdd);
  SceneObject* CreateRivalCard(const std::string& rivalID, SceneObject* parent);

  /* THE COIN SHOP */
  static std::vector<ShopItem> GetCardPackShopItems();  // one card pack for its coins
  // Checks the price against the profile's coins and hands the payload the coins to spend.
  void StartShopItemPurchase(const ShopItem& item);

 private:
  // What the match earned is booked from its record: online by the server on the match's ticket,
  // offline kept with the save for the next merge. Then runs then.
  void BookPlayedMatch(GameResult result, std::function<void()> then);
  void ShowTutorialReward();
  void ShowCoinChest(int coinsWon);
  void ShowRewardSelector(const std::string& rewardMessage, GameResult result, GameRewardType rewardType);
  void ShowStatsDialog(const std::string& title, const std::string& rewardMessage, bool earnCoins, GameResult result,
                       GameRewardType rewardType);
  void ReturnToMenu();
};

}  // namespace korvath
