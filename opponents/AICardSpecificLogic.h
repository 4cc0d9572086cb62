#pragma once

#include "opponents/AIPlayer.h"

namespace korvath {

// Rules of the computer's draft score for named cards: an override of the whole score (-1 puts
// a card last), a good-card term and a bad-card term. Unnamed ids and "Ruins" cards get 0.
class AICardSpecificLogic {
 public:
  using Stats = AIPlayer::PlayerStats;
  using CardList = AIPlayer::CardList;

  static float OverrideAI(const Card& choice, const Stats& stats, const Stats& oppStats, const CardList& choices,
                          const CardList& oppChoices);
  static float SpecificGoodCardLogic(const Card& choice, const Stats& stats, const Stats& oppStats,
                                     const CardList& choices, const CardList& oppChoices);
  static float SpecificBadCardLogic(const Card& choice, const Stats& stats, const Stats& oppStats,
                                    const CardList& choices, const CardList& oppChoices);
};

}  // namespace korvath
