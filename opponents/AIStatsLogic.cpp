/*
 * Rates a card's culture, attack and durability for the draft, mostly against the totals in both
 * sides' stats. The terms don't depend on one another and store nothing. Culture alone reads the
 * GameEngine, for the round and for the points attack brings; WithstandDamage first needs
 * ScaledAttackAndDurability to put both districts on the same scale.
 */
#include "opponents/AIStatsLogic.h"

#include <algorithm>
#include <cmath>

#include "cards/Card.h"
#include "engine/GameEngine.h"

namespace korvath {

float AIStatsLogic::Culture(const Card& choice, const Stats&, const Stats&, const CardList&, const CardList&) {
  GameEngine* engine = GameEngine::instance;
  // Culture is worth less from round 2 on: 3 culture scores 0.5 in round 1, or without an engine,
  // and 0.33 later.
  float d = engine && engine->currentRound >= 2 ? 9.0f : 6.0f;
  int culture = choice.GetCurrentCulture();
  float v = culture > 0 ? static_cast<float>(culture) / d : 0;
  int attack = choice.GetCurrentAttack(false);
  if (engine && engine->vpPerMil > 0 && attack > 0)
    v += std::floor(engine->vpPerMil * static_cast<float>(attack)) / d;
  return std::min(1.0f, v);
}

float AIStatsLogic::HaveMoreAttackers(const Card& choice, const Stats& stats, const Stats& oppStats, const CardList&,
                                      const CardList&) {
  int own = stats.currentAttackCards;
  int opp = oppStats.currentAttackCards;
  bool attacks = choice.GetCurrentAttack(false) > 0;
  // A tie in attack cards still asks for another attacker. With 3 own against 2 opposing ones
  // neither test applies and the score is 0.
  if (opp >= own && attacks) return 1;
  if (own < 2) return attacks ? 1.0f : 0.0f;
  return 0;
}

float AIStatsLogic::SendDamage(const Card& choice, const Stats&, const Stats& oppStats, const CardList&,
                               const CardList&) {
  // Also keeps the average below from dividing by zero.
  if (oppStats.districtCards.empty()) return 0;
  float average = static_cast<float>(oppStats.currentDurability) / static_cast<float>(oppStats.districtCards.size());
  float attack = static_cast<float>(choice.GetCurrentAttack(false));
  // Attack counts in full only when it exceeds the average durability: 4 against an average of 3
  // scores 0.44, but against an average of 4 only 0.22.
  return std::min(1.0f, (average < attack ? attack : attack * 0.5f) / 9);
}

bool AIStatsLogic::ScaledAttackAndDurability(const Stats& stats, const Stats& oppStats, float& oppAttack,
                                             float& ownDurability) {
  oppAttack = ownDurability = 0;
  if (oppStats.districtCards.empty() || stats.districtCards.empty()) return false;
  // The cast comes first so that the average keeps its fraction: a total attack of 6 over 3 cards
  // becomes 16.
  oppAttack = static_cast<float>(oppStats.currentAttack) * 8 / static_cast<float>(oppStats.districtCards.size());
  ownDurability = static_cast<float>(stats.currentDurability) * 8 / static_cast<float>(stats.districtCards.size());
  return true;
}

float AIStatsLogic::WithstandDamage(const Card& choice, const Stats& stats, const Stats& oppStats, const CardList&,
                                    const CardList&) {
  float oppAttack = 0;
  float ownDurability = 0;
  if (!ScaledAttackAndDurability(stats, oppStats, oppAttack, ownDurability)) return 0;
  float x = static_cast<float>(choice.GetCurrentDurability(false)) / 10;
  // With a scaled own durability of 24, an opposing attack above 12 doubles the score, one below 8
  // clears it and anything between leaves it. A card of durability 4 then scores 0.8, 0 or 0.4.
  if (oppAttack > ownDurability * 0.5f)
    x *= 2;
  else if (oppAttack < ownDurability / 3)
    x = 0;
  return std::min(1.0f, x);
}

float AIStatsLogic::IsRivalCard(const Card&, const Stats&, const Stats&, const CardList&, const CardList&) { return 0; }

}  // namespace korvath
