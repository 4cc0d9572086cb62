#pragma once

#include "opponents/AIPlayer.h"

namespace korvath {

// Draft terms of price and earnings: what the computer's resources cover, what would go to the
// opponent as tax, how the price fits the gold per empty slot, and the gold, income and
// resources the card brings. Fixed steps, each in [0, 1].
class AIEconomyLogic {
 public:
  using Stats = AIPlayer::PlayerStats;
  using CardList = AIPlayer::CardList;

  static float Discounted(const Card& choice, const Stats& stats, const Stats& oppStats, const CardList& choices,
                          const CardList& oppChoices);
  static float Taxed(const Card& choice, const Stats& stats, const Stats& oppStats, const CardList& choices,
                     const CardList& oppChoices);
  static float WithinCostRange(const Card& choice, const Stats& stats, const Stats& oppStats, const CardList& choices,
                               const CardList& oppChoices);
  static float ProvidesGold(const Card& choice, const Stats& stats, const Stats& oppStats, const CardList& choices,
                            const CardList& oppChoices);
  static float ProvidesIncome(const Card& choice, const Stats& stats, const Stats& oppStats, const CardList& choices,
                              const CardList& oppChoices);
  static float ProvidesResources(const Card& choice, const Stats& stats, const Stats& oppStats,
                                 const CardList& choices, const CardList& oppChoices);

  static constexpr int COST_RANGE_SLOTS = 8;  // the district size the cost range divides by
};

}  // namespace korvath
