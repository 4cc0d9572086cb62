#pragma once

#include "opponents/AIPlayer.h"

namespace korvath {

// Draft terms of a card's stats against the board: the points it brings, an attacker where the
// conquests need one, its hits on the opponent's district and its armor against the opponent's
// attack. Each in [0, 1].
class AIStatsLogic {
 public:
  using Stats = AIPlayer::PlayerStats;
  using CardList = AIPlayer::CardList;

  static float Culture(const Card& choice, const Stats& stats, const Stats& oppStats, const CardList& choices,
                       const CardList& oppChoices);
  static float HaveMoreAttackers(const Card& choice, const Stats& stats, const Stats& oppStats,
                                 const CardList& choices, const CardList& oppChoices);
  static float SendDamage(const Card& choice, const Stats& stats, const Stats& oppStats, const CardList& choices,
                          const CardList& oppChoices);
  static float WithstandDamage(const Card& choice, const Stats& stats, const Stats& oppStats, const CardList& choices,
                               const CardList& oppChoices);
  static float IsRivalCard(const Card& choice, const Stats& stats, const Stats& oppStats, const CardList& choices,
                           const CardList& oppChoices);

  // The opponent's attack and the computer's durability scaled to a full district of 8; false,
  // leaving both 0, when either district is empty.
  static bool ScaledAttackAndDurability(const Stats& stats, const Stats& oppStats, float& oppAttack,
                                        float& ownDurability);
};

}  // namespace korvath
