/*
 * Offers the sacrifice terms as static functions with one common signature, so that the same card
 * and board can be passed to each of them. They keep no state and can be called in any order. The
 * two special-card terms pull in opposite directions: AIWeights gives them default weights of 15
 * and -15.
 */
#pragma once

#include "opponents/AIPlayer.h"

namespace korvath {

// Terms of the keep-alive value of a district card in war, with the draft terms' parameters
// (the two choice lists are empty here). Each in [0, 1].
class AISacrificeLogic {
 public:
  using Stats = AIPlayer::PlayerStats;
  using CardList = AIPlayer::CardList;

  // The raw points at which the culture and special-card terms reach 1. Raising it lowers those
  // terms for every card below the cap, while armor, value and generators have their own scales.
  static constexpr float MAX_CULTURE = 15;

  static float TemporarilyBuffingCulture(const Card& choice, const Stats& stats, const Stats& oppStats,
                                         const CardList& choices, const CardList& oppChoices);
  // Either 0 or 1, with nothing between.
  static float IsWasteOrRuins(const Card& choice, const Stats& stats, const Stats& oppStats, const CardList& choices,
                              const CardList& oppChoices);
  static float SacCulture(const Card& choice, const Stats& stats, const Stats& oppStats, const CardList& choices,
                          const CardList& oppChoices);
  // Never below 1/9, even for a card whose pending damage exceeds its durability.
  static float SacArmor(const Card& choice, const Stats& stats, const Stats& oppStats, const CardList& choices,
                        const CardList& oppChoices);
  static float SacValue(const Card& choice, const Stats& stats, const Stats& oppStats, const CardList& choices,
                        const CardList& oppChoices);
  // Drops to 0 in round 3 or once the city is full, however much the card generates.
  static float SacGenerator(const Card& choice, const Stats& stats, const Stats& oppStats, const CardList& choices,
                            const CardList& oppChoices);
  static float SacPostCombatAbility(const Card& choice, const Stats& stats, const Stats& oppStats,
                                    const CardList& choices, const CardList& oppChoices);
  static float SacSpecialCardKeepAliveValue(const Card& choice, const Stats& stats, const Stats& oppStats,
                                            const CardList& choices, const CardList& oppChoices);
  static float SacSpecialCardLetItDieValue(const Card& choice, const Stats& stats, const Stats& oppStats,
                                           const CardList& choices, const CardList& oppChoices);
};

}  // namespace korvath
