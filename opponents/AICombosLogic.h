#pragma once

#include <map>
#include <string>
#include <vector>

#include "cards/Card.h"
#include "opponents/AIPlayer.h"

namespace korvath {

// Draft terms of fit and threat, read from the cards' combosWith and worksAgainst lists: how
// well a pool card goes with the computer's cards, and how much the opponent's cards counter it.
// Each returns min(1, count / ASSUMED_MAX).
class AICombosLogic {
 public:
  using Stats = AIPlayer::PlayerStats;
  using CardList = AIPlayer::CardList;

  static constexpr float ASSUMED_MAX = 4;
  static constexpr const char* ATTACKER = Card::TAG_ATTACKER;  // any card with attack above 0

  static float CombosWithDistrictCards(const Card& choice, const Stats& stats, const Stats& oppStats,
                                       const CardList& choices, const CardList& oppChoices);
  static float CombosWithDeckCards(const Card& choice, const Stats& stats, const Stats& oppStats,
                                   const CardList& choices, const CardList& oppChoices);
  static float CombosWithDraftCards(const Card& choice, const Stats& stats, const Stats& oppStats,
                                    const CardList& choices, const CardList& oppChoices);
  static float CounteredByOpponentDistrictCards(const Card& choice, const Stats& stats, const Stats& oppStats,
                                                const CardList& choices, const CardList& oppChoices);
  static float CounteredByOpponentDeckCards(const Card& choice, const Stats& stats, const Stats& oppStats,
                                            const CardList& choices, const CardList& oppChoices);
  static float CounteredByOpponentDraftCards(const Card& choice, const Stats& stats, const Stats& oppStats,
                                             const CardList& choices, const CardList& oppChoices);

  // The list names the card: it holds the card's type, or "Attacker" and the card attacks.
  static bool Names(const std::vector<std::string>& list, const Card& card);
  // The card fits the tag: its type is the tag, or the tag is "Attacker" and the card attacks.
  static bool Fits(const Card& card, const std::string& tag);
  static int CountOf(const std::map<std::string, int>& typeCounts, const std::string& tag);
  // The pools pass between the players after this turn's picks.
  static bool IsPassingTurn();
};

}  // namespace korvath
