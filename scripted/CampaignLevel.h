#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/MatchCampaign.h"
#include "metagame/User.h"

namespace korvath {

class Campaign;

// One campaign level: a plain record of how its match differs from an ordinary match against the
// computer. The engine, the deck and the players consult the level of the running match
// (GameEngine::campaignLevel) at fixed points through the hooks of MatchLevel, which also holds
// the record of the seats. The six level classes fill the record in their constructors; nothing
// changes a level afterwards.
class CampaignLevel : public MatchLevel {
 public:
  enum class RewardType { Card = 0, RivalCard = 1 };

  // One scripted draft turn, keyed by the engine's turn count at a draw-pool refill.
  struct ScriptedTurn {
    std::string aiBuyCardID;  // the card the computer is made to buy; "" for none
    std::vector<std::string> aiDraftCards;
    std::vector<std::string> humanDraftCards;
    std::string emote;  // what the computer says when the pools are drawn; "" for none
  };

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
  std::string levelID() const override;

  /* PROGRESS: each takes the player's record of the level's campaign, none when there is none */
  bool IsOwned(const Progress* data) const;
  bool HasAlreadyBeaten(const Progress* data) const;
  bool HasAlreadyClaimed(const Progress* data) const;
  bool IsClaimable(const Progress* data) const;
  bool IsPlayable(const Progress* data) const;

  /* HOOKS IN THE MATCH (scripted/CampaignLevelHooks.cpp), in the order a match meets them */
  CardIDs GetAllCardsToRemoveFromFullDeck(bool isAReshuffle) const override;
  void SetupGameStartState() const override;
  void SetupDraftForTurn(int turn) const override;
  bool BuyAICardForTurn(int turn) const override;
  std::vector<Card*> ReorderCityRedrawCards(const std::vector<Card*>& orderedDraws) const override;
  std::vector<Card*> FilterRuinableCards(const std::vector<Card*>& possibilities) const override;
  void HandleGameOver(GameResult result, std::function<void()> onComplete) const override;
};

}  // namespace korvath
