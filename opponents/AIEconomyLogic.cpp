/*
 * Rates one draft card by its price and by what it earns, through stateless functions that share
 * one signature, so a table of function pointers can call them alike. The price terms count the
 * resource costs a side's pool covers and look the count up in a step table, or compare the
 * discounted price with the gold left per empty slot. The earning terms read the card's abilities
 * through AIAbilityQuery and search them for gold moves and generators. The results carry no
 * verdict: a high tax value means more tax, and the sign of the weight decides whether that helps.
 */
#include "opponents/AIEconomyLogic.h"

#include <algorithm>
#include <cmath>

#include "cards/Card.h"
#include "cards/Player.h"
#include "cards/ResourcePool.h"
#include "engine/GameEngine.h"
#include "opponents/AIAbilityQuery.h"

namespace korvath {
namespace {

// A side without a player or resource pool produces nothing, so its costs count as uncovered.
bool Produces(const AIPlayer::PlayerStats& stats, const std::string& resource) {
  const Player* player = stats.player;
  return player && player->resourcePool && player->resourcePool->GetResourceStat(resource);
}

bool CityFull() { return GameEngine::instance && GameEngine::instance->cityFull; }

int DistrictCount(const AIPlayer::PlayerStats& stats) { return static_cast<int>(stats.districtCards.size()); }

bool Contains(const std::vector<std::string>& list, const std::string& entry) {
  return std::find(list.begin(), list.end(), entry) != list.end();
}

}  // namespace

float AIEconomyLogic::Discounted(const Card& choice, const Stats& stats, const Stats&, const CardList&,
                                 const CardList&) {
  if (choice.free) return 1;
  int n = 0;
  for (const std::string& resource : choice.resourceCosts())
    if (Produces(stats, resource)) ++n;
  // Three costs with two of them covered give n = 2 and 0.4. The min caps the index, so a card
  // with more than four covered costs still reads the last step.
  static constexpr float kSteps[] = {0, 0.15f, 0.4f, 0.75f, 1};
  return kSteps[std::min(n, 4)];
}

float AIEconomyLogic::Taxed(const Card& choice, const Stats& stats, const Stats& oppStats, const CardList&,
                            const CardList&) {
  if (choice.free) return 0;
  int n = 0;
  // Only costs this side lacks and the opponent produces are counted; two of those give 0.5. With
  // alwaysPayBank none are, and the result is 0.
  if (!(stats.player && stats.player->alwaysPayBank))
    for (const std::string& resource : choice.resourceCosts())
      if (!Produces(stats, resource) && Produces(oppStats, resource)) ++n;
  static constexpr float kSteps[] = {0, 0.1f, 0.5f, 1};
  return kSteps[std::min(n, 3)];
}

float AIEconomyLogic::WithinCostRange(const Card& choice, const Stats& stats, const Stats&, const CardList& choices,
                                      const CardList&) {
  // Stopping above five cards also keeps the divisor below at 3 or more.
  if (CityFull() || DistrictCount(stats) > 5 || choices.empty()) return 0;
  // With 12 gold and 2 cards placed, the target is 12 / 6 = 2 per slot.
  float target = static_cast<float>(stats.gold) / static_cast<float>(COST_RANGE_SLOTS - DistrictCount(stats));
  float spread = 0;
  for (const Card* card : choices)
    spread = std::max(spread, std::fabs(static_cast<float>(card->GetDiscountedCost()) - target));
  if (spread == 0) return 1;
  // The floor keeps small price differences small: at target 2 and a largest distance of 2, a card
  // costing 4 gets 1 - 2/5 = 0.6 instead of 0. The result stays at 0 or above as long as choice is
  // one of choices.
  spread = std::max(spread, 5.0f);
  return 1 - std::fabs(static_cast<float>(choice.GetDiscountedCost()) - target) / spread;
}

float AIEconomyLogic::ProvidesGold(const Card& choice, const Stats& stats, const Stats& oppStats, const CardList&,
                                   const CardList&) {
  // This comes before the full-city test because CalculateCardScore relies on this value for a
  // card that costs too much.
  if (choice.GetDiscountedCost() > stats.gold) return DistrictCount(stats) == 7 ? 0.0f : 0.5f;
  if (CityFull()) return 0;
  bool gains = false;
  bool steals = false;
  for (const AIAbilityFacts& ability : AIAbilityQuery::ReadAll(choice)) {
    if (ability.kind != AIAbilityKind::MOVE_GOLD) continue;
    if (ability.gold >= 1 && !ability.targetsEnemyPlayer) gains = true;
    if (ability.gold < 0 && ability.targetsEnemyPlayer) steals = true;
  }
  // Gain and theft are flags, so amounts do not matter. Stealing counts only while the opponent
  // has gold to lose.
  return 0.5f * ((gains ? 1.0f : 0.0f) + (steals && oppStats.gold >= 1 ? 1.0f : 0.0f));
}

float AIEconomyLogic::ProvidesIncome(const Card& choice, const Stats& stats, const Stats& oppStats, const CardList&,
                                     const CardList&) {
  if (CityFull()) return 0;
  int a = 0;
  for (const AIAbilityFacts& ability : AIAbilityQuery::ReadAll(choice))
    if (ability.kind == AIAbilityKind::GENERATOR && ability.income >= 1 && !ability.targetsEnemyPlayer)
      a += ability.income;
  if (a < 1) return 0;
  int baseIncome = GameEngine::instance ? GameEngine::instance->goldIncome : 0;
  // Income of 3 scores 0.375, and 8 or more reaches the cap of 1, but only while this side trails
  // the opponent or is less than 3 above the base income.
  if (stats.income < oppStats.income || stats.income < baseIncome + 3)
    return std::min(1.0f, static_cast<float>(a) * 0.125f);
  return 0;
}

float AIEconomyLogic::ProvidesResources(const Card& choice, const Stats& stats, const Stats& oppStats,
                                        const CardList&, const CardList&) {
  if (CityFull() && DistrictCount(stats) > 3) return 0;
  static const std::vector<std::string> kNone;
  const std::vector<std::string>& own = stats.resources ? *stats.resources : kNone;
  int n = 0;
  for (const AIAbilityFacts& ability : AIAbilityQuery::ReadAll(choice)) {
    if (ability.kind != AIAbilityKind::MOVE_GOLD && ability.kind != AIAbilityKind::GENERATOR) continue;
    for (const std::string& resource : ability.resources)
      if (!Contains(own, resource)) ++n;
  }
  if (n < 1) return 0;
  int have = stats.resourceCount();
  // Three or more resources and a lead over the opponent make further ones worthless.
  if (have >= 3 && have >= oppStats.resourceCount() + 1) return 0;
  if (have < 2) return 1;
  if (GameEngine::instance && GameEngine::instance->currentRound == 0) return 1;
  return n >= 2 ? 1.0f : 0.8f;
}

}  // namespace korvath
