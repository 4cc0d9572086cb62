#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "metagame/User.h"

namespace korvath {

class Campaign;
class Card;
enum class GameResult;

// One campaign level: a plain record of how its match differs from an ordinary match against the
// computer. The engine, the deck and the players consult the level of the running match
// (GameEngine::campaignLevel) at fixed points through the hooks below; the human is network
// player 0, the computer network player 1. The six level classes fill the record in their
// constructors; nothing changes a level afterwards.
class CampaignLevel {
 public:
  enum class RewardType { Card = 0, RivalCard = 1 };

  // One scripted draft turn, keyed by the engine's turn count at a draw-pool refill.
  struct ScriptedTurn {
    std::string aiBuyCardID;  // the card the computer is made to buy; "" for none
    std::vector<std::string> aiDraftCards;
    std::vector<std::string> humanDraftCards;
    std::string emote;  // what the computer says when the pools are drawn; "" for none
  };

  using CardIDs = std::vector<std::string>;
  using Progress = User::OwnedCampaignData;

  CampaignLevel() = default;
  virtual ~CampaignLevel() = default;
  CampaignLevel(const CampaignLevel&) = delete;
  CampaignLevel& operator=(const CampaignLevel&) = delete;

  /* RECORD: texts are "" and lists and numbers none when absent */
  std::string partName;
  std::string flavorText;
  std::string ruleText;
  bool hardVersion = false;
  RewardType rewardType = RewardType::Card;
  int rewardValue = 0;
  std::string rewardID;
  std::string lossEmote;  // said by the computer when the human wins
  std::string winEmote;   // said by the computer when the human loses
  float aiDifficulty = 1.0f;
  bool aiHasStarterCards = false;
  bool humanHasStarterCards = true;
  bool humanCanPinCards = true;
  std::string aiRivalID;
  std::string humanRivalID;
  std::optional<CardIDs> aiUnlockedCards;
  std::optional<CardIDs> humanUnlockedCards;
  std::optional<CardIDs> deckExcludedCards;
  std::optional<CardIDs> aiStartDistrictCards;
  std::optional<CardIDs> humanStartDistrictCards;
  CardIDs aiTryNotToRuinCards;
  CardIDs aiTryToRedrawCards;
  std::optional<int> aiStartVP;
  std::optional<int> aiStartGold;
  std::optional<int> humanStartGold;
  std::optional<int> aiStartIncome;
  std::optional<int> humanStartIncome;
  std::optional<std::vector<std::string>> aiStartResources;
  std::optional<std::vector<std::string>> humanStartResources;
  std::optional<int> vpPerKnockout;
  std::optional<int> conquestVPMultiplier;
  std::optional<int> extraAttackerCost;
  std::optional<float> vpPerMil;
  std::map<int, ScriptedTurn> scriptedTurns;

  // Each turn at most once per level.
  void AddScriptedTurn(int turn, const std::string& aiBuyCardID, const CardIDs& aiDraftCards,
                       const CardIDs& humanDraftCards, const std::string& emote);

  /* DERIVED: looked up in CampaignManager on every call */
  int levelIndex() const;  // -1 when the level is in no campaign
  int partNumber() const { return levelIndex() / 2; }
  int levelIndexWithinPart() const { return levelIndex() % 2; }  // 0 Normal, 1 Hard
  std::string difficultyLabel() const { return hardVersion ? "Hard" : "Normal"; }
  const Campaign* campaign() const;
  std::string levelID() const;  // the campaign's id, "_" and the index; "" outside a campaign

  /* PROGRESS: each takes the player's record of the level's campaign, none when there is none */
  bool IsOwned(const Progress* data) const;
  bool HasAlreadyBeaten(const Progress* data) const;
  bool HasAlreadyClaimed(const Progress* data) const;
  bool IsClaimable(const Progress* data) const;
  bool IsPlayable(const Progress* data) const;

  /* HOOKS IN THE MATCH (scripted/CampaignLevelHooks.cpp), in the order a match meets them */
  // The ids the draw deck removes (one copy each) when it is built or rebuilt.
  CardIDs GetAllCardsToRemoveFromFullDeck(bool isAReshuffle) const;
  // The start districts, start values and rule overrides, before the first round.
  void SetupGameStartState() const;
  // At each draw-pool refill: the turn's forced cards for both pools and its emote.
  void SetupDraftForTurn(int turn) const;
  // The computer's scripted purchase of the turn, sent as its pick; false when there is none
  // or it cannot be made.
  bool BuyAICardForTurn(int turn) const;
  // A city's final-round draw order with the level's key cards first; orderedDraws stays as it is.
  std::vector<Card*> ReorderCityRedrawCards(const std::vector<Card*>& orderedDraws) const;
  // The knocked-out cards that may turn to ruins, sparing the level's key cards while more than
  // one remains; possibilities stays as it is.
  std::vector<Card*> FilterRuinableCards(const std::vector<Card*>& possibilities) const;
  // Before the rewards: the computer's closing emote and the save of a first win; onComplete
  // runs exactly once, at once or after the save.
  void HandleGameOver(GameResult result, std::function<void()> onComplete) const;
};

}  // namespace korvath
