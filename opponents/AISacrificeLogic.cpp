/*
 * Scores how much a district card is worth keeping alive in war, one term per public function,
 * each worked out afresh from the card, the two sides' stats and the current GameEngine. Most
 * terms gather raw points and scale them to at most 1, either through Capped or with a divisor of
 * their own. The special-card terms go by cardID: KeepAlive and LetItDie return raw points for the
 * few ids they know, and the public functions cap the result. Ability terms take their facts from
 * AIAbilityQuery::ReadAll.
 */
#include "opponents/AISacrificeLogic.h"

#include <algorithm>
#include <cmath>

#include "cards/Card.h"
#include "cards/Player.h"
#include "engine/GameEngine.h"
#include "opponents/AIAbilityQuery.h"

namespace korvath {
namespace {

constexpr float M = AISacrificeLogic::MAX_CULTURE;

// Limits only the top: 6 points give 0.4, 15 or more give 1, and a negative value would stay
// negative.
float Capped(float value) { return std::min(1.0f, value / M); }
// Without an engine the round is 0, so tests for round 3 fail while tests for round 2 or earlier
// pass.
int CurrentRound() { return GameEngine::instance ? GameEngine::instance->currentRound : 0; }
bool CityFull() { return GameEngine::instance && GameEngine::instance->cityFull; }
// Durability once the pending damage lands; it can be zero or negative, so callers compare with 1.
int Left(const Card& card) { return card.GetCurrentDurability(false) - card.pendingDamage; }

float KeepAlive(const Card& choice, const AIPlayer::PlayerStats& stats, const AIPlayer::PlayerStats& oppStats) {
  const std::string& id = choice.cardID;
  if (id == "gleefuldestroyer") {
    // The first card in list order with culture 7 or more decides the value, not the highest: 7
    // followed by 9 returns 7. LetItDie uses the same threshold, so for this id exactly one of the
    // two functions returns points.
    for (const Card* card : oppStats.districtCards)
      if (card->GetCurrentCulture() >= 7) return static_cast<float>(card->GetCurrentCulture());
    return 0;
  }
  // Three pending damage instances give 6 points, which is 0.4 after capping.
  if (id == "stoneguardians") return 2.0f * static_cast<float>(choice.pendingDamageInstances);
  if (id == "standardbearer") {
    if (choice.pendingDamageInstances < 1) return 0;
    float v = 0;
    // Each own infantry or ranged card that survives its pending damage adds 2 points per damage
    // instance pending on the choice. Two instances and three such cards give 12, or 0.8 after
    // capping.
    for (const Card* card : stats.districtCards)
      if ((card->type == Card::TYPE_INFANTRY || card->type == Card::TYPE_RANGED) && !card->discardedPreResolution &&
          Left(*card) >= 1)
        v += 2.0f * static_cast<float>(choice.pendingDamageInstances);
    return v;
  }
  return 0;
}

bool OpponentHasLive(const AIPlayer::PlayerStats& oppStats, int culture) {
  return std::any_of(oppStats.districtCards.begin(), oppStats.districtCards.end(), [culture](const Card* card) {
    return !card->discardedPreResolution && card->GetCurrentCulture() >= culture;
  });
}

// Returning M makes the capped term exactly 1, the strongest case for giving the card up. Ids not
// listed return 0.
float LetItDie(const Card& choice, const AIPlayer::PlayerStats& stats, const AIPlayer::PlayerStats& oppStats) {
  const std::string& id = choice.cardID;
  bool noCulture = choice.GetCurrentCulture() <= 0;
  if (id == "collapsiblebridge") {
    // In round 3 a choice without culture gets the full value whatever the opponent holds;
    // otherwise the opponent's attackers decide.
    if (CurrentRound() == 3 && noCulture) return M;
    float v = 0;
    for (const Card* card : oppStats.districtCards) {
      if (card->GetCurrentAttack(false) < 1 || card->discardedPreResolution) continue;
      // An attacker with culture counts 6; one without counts 3 if its totalValue is below the
      // choice's, else 6. One of the first kind and one cheaper card of the second give 9, or 0.6
      // after capping.
      if (card->GetCurrentCulture() > 0)
        v += 6;
      else
        v += card->totalValue < choice.totalValue ? 3 : 6;
    }
    return v;
  }
  if (id == "shocktroops") {
    // A missing player does not rule out ruins; only blocked abilities or the player's noRuins
    // flag do.
    bool ruins = !choice.abilitiesBlockedForRound && !(stats.player && stats.player->noRuins);
    return ruins && noCulture ? M : 0;
  }
  if (id == "moat") return noCulture ? M : 0;
  if (id == "ruinerofallthings") return OpponentHasLive(oppStats, 1) ? M : 0;
  // An empty opposing district also gives M, because none_of is true for an empty range.
  if (id == "gleefuldestroyer")
    return std::none_of(oppStats.districtCards.begin(), oppStats.districtCards.end(),
                        [](const Card* card) { return card->GetCurrentCulture() >= 7; })
               ? M
               : 0;
  if (id == "martyr") {
    float v = 0;
    // Each holy card adds 7.5, so two of them already reach the cap.
    for (const Card* card : stats.districtCards)
      if (card->type == Card::TYPE_HOLY && !card->discardedPreResolution) v += M * 0.5f;
    return v;
  }
  return 0;
}

}  // namespace

// A buff of 2 culture on 3 active targets adds 6 points, or 0.4 on its own; several buffs add up
// before the cap.
float AISacrificeLogic::TemporarilyBuffingCulture(const Card& choice, const Stats&, const Stats&, const CardList&,
                                                  const CardList&) {
  float s = 0;
  for (const AIAbilityFacts& ability : AIAbilityQuery::ReadAll(choice))
    if (ability.kind == AIAbilityKind::HAS_BUFF && ability.activeTargets >= 1 && ability.culture >= 1)
      s += static_cast<float>(ability.culture * ability.activeTargets);
  return Capped(s);
}

float AISacrificeLogic::IsWasteOrRuins(const Card& choice, const Stats&, const Stats&, const CardList&,
                                       const CardList&) {
  return choice.IsWasteOrRuins() ? 1 : 0;
}

// Negative culture counts as 0 so that it cannot eat into the attack's points. Those are rounded
// down before they are added: with vpPerMil at 0.5, an attack of 3 adds 1.
float AISacrificeLogic::SacCulture(const Card& choice, const Stats&, const Stats&, const CardList&, const CardList&) {
  float c = static_cast<float>(std::max(0, choice.GetCurrentCulture()));
  GameEngine* engine = GameEngine::instance;
  int attack = choice.GetCurrentAttack(false);
  if (engine && engine->vpPerMil > 0 && attack >= 1) c += std::floor(engine->vpPerMil * static_cast<float>(attack));
  return Capped(c);
}

float AISacrificeLogic::SacArmor(const Card& choice, const Stats&, const Stats&, const CardList&, const CardList&) {
  // Only the larger of pending damage and temporary health is taken off, not both: durability 6
  // with 2 damage and a buff of 3 leaves 3, which scores 0.33.
  int d = choice.GetCurrentDurability(false) - std::max(choice.pendingDamage, choice.GetCurrentTemporaryHealthBuff());
  float x = d < 1 ? 1.0f : static_cast<float>(d);
  return std::min(1.0f, x / 9);
}

// Each point of totalValue is worth an eighth, so 8 or more scores 1.
float AISacrificeLogic::SacValue(const Card& choice, const Stats&, const Stats&, const CardList&, const CardList&) {
  return choice.totalValue >= 1 ? std::min(1.0f, static_cast<float>(choice.totalValue) * 0.125f) : 0;
}

float AISacrificeLogic::SacGenerator(const Card& choice, const Stats&, const Stats&, const CardList&,
                                     const CardList&) {
  if (CurrentRound() == 3 || CityFull()) return 0;
  float g = 0;
  // Two resources and an income of 1 make 7 points, or about 0.78.
  for (const AIAbilityFacts& ability : AIAbilityQuery::ReadAll(choice))
    if (ability.kind == AIAbilityKind::GENERATOR)
      g += 3.0f * static_cast<float>(ability.resources.size()) + static_cast<float>(ability.income);
  return std::min(1.0f, g / 9);
}

float AISacrificeLogic::SacPostCombatAbility(const Card& choice, const Stats&, const Stats&, const CardList&,
                                             const CardList&) {
  for (const AIAbilityFacts& ability : AIAbilityQuery::ReadAll(choice)) {
    if (ability.complete) continue;
    // One unfinished ability is enough. Post-combat abilities count in any round, end-of-turn ones
    // only up to round 2.
    if (ability.trigger == AbilityTrigger::POST_COMBAT ||
        (ability.trigger == AbilityTrigger::END_OF_TURN && CurrentRound() <= 2))
      return 1;
  }
  return 0;
}

float AISacrificeLogic::SacSpecialCardKeepAliveValue(const Card& choice, const Stats& stats, const Stats& oppStats,
                                                     const CardList&, const CardList&) {
  // The type is tested before the id, so a card that has become ruins scores nothing even if its
  // cardID is a listed one.
  if (choice.type == Card::TYPE_RUINS) return 0;
  return Capped(KeepAlive(choice, stats, oppStats));
}

float AISacrificeLogic::SacSpecialCardLetItDieValue(const Card& choice, const Stats& stats, const Stats& oppStats,
                                                    const CardList&, const CardList&) {
  if (choice.type == Card::TYPE_RUINS) return 0;
  return Capped(LetItDie(choice, stats, oppStats));
}

}  // namespace korvath
