/*
 * Turns an ability object into a plain record of facts, so that the computer's draft terms can ask
 * about it without knowing the ability classes. ReadAll walks a card's ability list and calls Read
 * on each entry, and Read sorts the ability into a kind before copying its state. Nothing is kept
 * between calls, so the facts describe the moment of the call.
 */
#include "opponents/AIAbilityQuery.h"

#include "abilities/Ability.h"
#include "abilities/DestroyCard.h"
#include "abilities/DiscardCard.h"
#include "abilities/Generator.h"
#include "abilities/GiveShield.h"
#include "abilities/HasBuff.h"
#include "abilities/MoveGold.h"
#include "abilities/ReplaceCard.h"
#include "cards/Card.h"

namespace korvath {
namespace {

// The casts are tried in order and the first match wins, so a class derived from one of these gets
// the kind of its base.
AIAbilityKind KindOf(const Ability& ability) {
  if (dynamic_cast<const Generator*>(&ability)) return AIAbilityKind::GENERATOR;
  if (dynamic_cast<const MoveGold*>(&ability)) return AIAbilityKind::MOVE_GOLD;
  if (dynamic_cast<const HasBuff*>(&ability)) return AIAbilityKind::HAS_BUFF;
  if (dynamic_cast<const GiveShield*>(&ability)) return AIAbilityKind::GIVE_SHIELD;
  if (dynamic_cast<const DestroyCard*>(&ability)) return AIAbilityKind::DESTROY_CARD;
  if (dynamic_cast<const DiscardCard*>(&ability)) return AIAbilityKind::DISCARD_CARD;
  if (dynamic_cast<const ReplaceCard*>(&ability)) return AIAbilityKind::REPLACE_CARD;
  return AIAbilityKind::OTHER;
}

// Empty references in the list are skipped, so the count can be below the list's size.
int LiveCount(const CardList& cards) {
  int count = 0;
  for (const Ref<Card>& card : cards)
    if (card) ++count;
  return count;
}

}  // namespace

AIAbilityFacts AIAbilityQuery::Read(const Ability& ability, const AbilityTriggerer* triggerer) {
  AIAbilityFacts facts;
  facts.kind = KindOf(ability);
  facts.trigger = ability.trigger;
  facts.complete = ability.IsComplete();
  facts.canStillTriggerThisRound = ability.CanStillTriggerThisRound();
  // Without a triggerer the test stops here, so ConditionHolds is not called and the null pointer
  // is not dereferenced.
  facts.conditionExists = triggerer && ability.ConditionHolds(*triggerer);
  facts.targetsEnemyPlayer = ability.target.enemyPlayer;
  facts.gold = ability.value.gold;
  facts.income = ability.value.income;
  facts.culture = ability.value.culture;
  facts.resources = ability.value.resources;
  // The static cast relies on KindOf having just found a GiveShield; other kinds keep the default
  // false.
  if (facts.kind == AIAbilityKind::GIVE_SHIELD) facts.giveShield = static_cast<const GiveShield&>(ability).giveShield;
  facts.activeTargets = LiveCount(ability.activeCardTargets);
  return facts;
}

// Null entries are left out, so an index in the result need not match the index in card.abilities.
std::vector<AIAbilityFacts> AIAbilityQuery::ReadAll(const Card& card, const AbilityTriggerer* triggerer) {
  std::vector<AIAbilityFacts> all;
  for (const Ref<Ability>& ability : card.abilities)
    if (ability) all.push_back(Read(*ability, triggerer));
  return all;
}

}  // namespace korvath
