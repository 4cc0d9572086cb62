#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/MatchContext.h"

namespace korvath {

class Card;
enum class GameResult;

// A campaign level as its match sees it: how the two seats are dealt, and the hooks the engine,
// the deck and the players call at fixed points. The engine holds the running one
// (GameEngine::campaignLevel); the human is network player 0, the computer network player 1.
// The campaign's levels (scripted/CampaignLevel.h) fill the seats in their constructors and
// implement the hooks.
class MatchLevel {
 public:
  using CardIDs = std::vector<std::string>;

  /* THE SEATS: "" and none when the level deals them as an ordinary match does */
  std::string aiRivalID;
  std::string humanRivalID;
  std::optional<CardIDs> aiUnlockedCards;
  std::optional<CardIDs> humanUnlockedCards;
  bool aiHasStarterCards = false;
  bool humanHasStarterCards = true;
  bool humanCanPinCards = true;

  // The campaign's id, "_" and the level's index; "" outside a campaign.
  virtual std::string levelID() const = 0;

  /* HOOKS, in the order a match meets them */
  // The ids the draw deck removes (one copy each) when it is built or rebuilt.
  virtual CardIDs GetAllCardsToRemoveFromFullDeck(bool isAReshuffle) const = 0;
  // The start districts, start values and rule overrides, before the first round.
  virtual void SetupGameStartState() const = 0;
  // At each draw-pool refill: the turn's forced cards for both pools and its emote.
  virtual void SetupDraftForTurn(int turn) const = 0;
  // The computer's scripted purchase of the turn, sent as its pick; false when there is none
  // or it cannot be made.
  virtual bool BuyAICardForTurn(int turn) const = 0;
  // A city's final-round draw order with the level's key cards first; orderedDraws stays as it is.
  virtual std::vector<Card*> ReorderCityRedrawCards(const std::vector<Card*>& orderedDraws) const = 0;
  // The knocked-out cards that may turn to ruins, sparing the level's key cards while more than
  // one remains; possibilities stays as it is.
  virtual std::vector<Card*> FilterRuinableCards(const std::vector<Card*>& possibilities) const = 0;
  // Before the rewards: the computer's closing emote and the save of a first win; onComplete
  // runs exactly once, at once or after the save.
  virtual void HandleGameOver(GameResult result, std::function<void()> onComplete) const = 0;

 protected:
  MatchLevel() = default;
  ~MatchLevel() = default;
};

// What a match asks of the campaigns: the level a replay's record names. The campaign manager
// implements it and installs itself in the match context when the scene makes it.
class MatchCampaign {
 public:
  static constexpr InContext<&MatchContext::campaign> instance{};

  // None for an id no campaign holds, and in a scene without campaigns.
  static MatchLevel* Level(const std::string& levelID) {
    MatchCampaign* campaign = instance;
    return campaign ? campaign->GetCampaignLevelByID(levelID) : nullptr;
  }

  // The level of a level id such as "newtricks_3"; none for any other text.
  virtual MatchLevel* GetCampaignLevelByID(const std::string& levelID) const = 0;

 protected:
  ~MatchCampaign() = default;
};

}  // namespace korvath
