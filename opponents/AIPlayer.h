#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/MatchComputers.h"
#include "opponents/AIWeights.h"

namespace korvath {

class Card;
class Player;
class Rival;
struct SacrificeSearch;

// The computer player beside one Player of a match. It never changes the match itself: its
// draft picks and sacrifices travel the input road as ordinary swipes. Attached by
// Player::AddAI; asked to pick by the engine's drafting steps and to sacrifice at war.
class AIPlayer : public ComputerPlayer {
 public:
  static constexpr float AI_NORMAL = 0.4f;
  static constexpr float AI_HARD = 1.0f;

  // What the scores read of one side, gathered once per pick (or per sacrifice search).
  struct PlayerStats {
    Player* player = nullptr;
    std::vector<Card*> deckCards;      // city discards, then city deck
    std::vector<Card*> districtCards;  // slot order
    int income = 0;
    const std::vector<std::string>* resources = nullptr;  // the resource pool's own list
    std::map<std::string, int> deckTypeCounts;      // per type, plus "Attacker"
    std::map<std::string, int> districtTypeCounts;  // the same over cards not knocked out
    int vp = 0;
    int gold = 0;
    int totalAttack = 0;
    int totalDurability = 0;
    int totalCulture = 0;
    int currentAttack = 0;
    int currentDurability = 0;
    int currentCulture = 0;
    int totalAttackCards = 0;
    int currentAttackCards = 0;
    int choiceHighestAttack = -100;
    int choiceHighestDurability = 0;
    int choiceHighestCulture = 0;
    int choiceHighestCost = 0;

    int resourceCount() const { return resources ? static_cast<int>(resources->size()) : 0; }
  };

  using CardList = std::vector<Card*>;

  AIWeights aiWeights;
  float difficulty = 1;  // probability that a pick is reasoned rather than random
  std::array<int, 12> randomDelays{2, 3, 3, 3, 4, 5, 5, 6, 7, 8, 12, 18};  // seconds
  Continuation _makeMoveTimer;  // the pending pick

  const std::string& userID() const override { return aiWeights.userID; }

  /* DRAFT PICK */
  // Asks for a pick; returns at once. With randomDelay the pick waits a human-like 1 to 19 s.
  void SelectGoodCard(bool doSelect, bool randomDelay) override;
  // The timed pick step: waits delay seconds of the match clock (a later frame at least), then
  // scores the pool and, with doSelect, sends the best card. Returns the step's handle.
  virtual Continuation SelectGoodCard(bool doSelect, float delay);
  void CancelPendingMove();

  /* SCORES */
  static PlayerStats GetPlayerStats(Player& player, const CardList& choices);
  // Scores one card of the computer's pool into choice.aiScore.
  void CalculateCardScore(Card& choice, const PlayerStats& stats, const PlayerStats& oppStats, const CardList& choices,
                          const CardList& oppChoices, bool chooseRandomly);
  // One weighted term: count grows by |weight|, totalScore by weight x logicScore.
  static void ApplyLogic(float weight, std::string_view label, float logicScore, float& totalScore, float& count,
                         std::vector<std::string>* aiScoreDetails = nullptr);

  /* SACRIFICES (opponents/AIPlayerSacrifices.cpp) */
  static constexpr int SACRIFICE_TRIALS = 1000;
  static constexpr int SACRIFICE_TRIALS_PER_FRAME = 20;
  // Called by the engine at the start of war; randomDelay in the disguised computer game.
  void StartSacrificeCalculations(bool randomDelay) override;
  void TrySacrificePossibilities(float delay);
  static constexpr size_t SACRIFICE_TERMS = 11;
  float GetSacrificeScore(Card& choice, const PlayerStats& stats, const PlayerStats& oppStats);
  void GetSacrificeScores();

  /* LOADOUTS OF A COMPUTER RIVAL (opponents/AIPlayerLoadouts.cpp) */
  static std::vector<std::string> GetRandomUnlockedCards();
  // At most numCards ids, the i-th for slot i; never past the rival's slots.
  static std::vector<std::string> GetRandomPinnedCards(const Rival& rival, int numCards);

 protected:
  Player* OwnPlayer() const;
  // The draftable cards of the side's current pool, in pool order.
  static CardList DraftableChoices(const Player* player);
  // Sends the card of the player's pool as the pick, when the player has a network player.
  static void SendPick(Player& player, Card& card);

 private:
  void MakePick(bool doSelect);
  void RunSacrificeBatch(const std::shared_ptr<SacrificeSearch>& search);  // 20 trial orders, then the next frame's
  void PlaySacrifices(const std::shared_ptr<SacrificeSearch>& search);     // the best order's next moves
  // The weighted mean of the sacrifice terms' values, in table order, into choice.aiScore.
  float SacrificeScore(Card& choice, const std::array<float, SACRIFICE_TERMS>& values);
};

}  // namespace korvath
