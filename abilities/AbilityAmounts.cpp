// The amounts of an ability and the effects that show them: copied and scaled amounts, random
// bonuses, and stat icons flying across the board for buffs, gold, income and resources.
#include <algorithm>
#include <cmath>
#include <memory>

#include "abilities/Ability.h"
#include "abilities/GiveBuff.h"
#include "cards/Card.h"
#include "cards/District.h"
#include "cards/Player.h"
#include "cards/ResourcePool.h"
#include "cards/Stat.h"
#include "engine/AnimationManager.h"
#include "engine/DrawPool.h"
#include "engine/GameEngine.h"
#include "engine/GameRandom.h"
#include "engine/LogError.h"
#include "engine/MatchMetrics.h"
#include "platform/ui/Text.h"
#include "presentation/FlyingIconManager.h"
#include "presentation/FocusManager.h"
#include "presentation/IconInText.h"

namespace korvath {
namespace {

// These keys serve twice: they pick the sprite of the flying icon, and GetAnimationSourcePosition
// can use them to find the matching stat or text icon that the flight starts from.
const std::string kGold = "GOLD";
const std::string kIncome = "INCOME";
const std::string kAttack = "ATTACK";
const std::string kCulture = "CULTURE";
const std::string kDurability = "DURABILITY";
const std::string kResourceFrame = "resourceFrame";

// A missing stat widget does not stop a flight: the icon then uses the position of the whole card,
// and a default Vec2 if there is no card either.
Vec2 PositionOf(const Component* widget, const Card* fallback) {
  if (widget) return widget->gameObject().position();
  return fallback ? fallback->gameObject().position() : Vec2{};
}

// Every effect logs its amount for the owner with the card and the ability, in the "Enemy..."
// form when the side whose gold or card changes is not the owner's.
void LogEffect(Ability& ability, const Player* changedSide, const char* own, const char* enemy, int amount) {
  Player* owner = ability.owner();
  // Without an owner nothing is logged. The sides are compared by pointer, so a null changedSide
  // is logged in the enemy form.
  if (owner) MatchMetrics::Game(owner->userID(), changedSide == owner ? own : enemy, amount, ability.card(), &ability);
}

// The one extra start action a target's steps share: taken when a flight runs it, so it runs once.
using StartSlot = std::shared_ptr<Ability::StartAction>;

// The returned action looks into the slot when it runs, not when it is made. Several flights can
// therefore share one slot, and whichever starts first takes what is in it.
Ability::StartAction RunSlot(const StartSlot& slot) {
  return [slot](PendingAction* node) {
    // A moved-from std::function has an unspecified value, so the slot is set to null explicitly.
    // Doing that before the call also means that a second look into the slot during the action
    // finds nothing to run.
    Ability::StartAction action = std::move(*slot);
    *slot = nullptr;
    if (action) action(node);
  };
}

}  // namespace

// ---- Amounts ----

void Ability::CheckAndCopyValueFromCard(Card* source, bool copyAttack, bool copyCulture, bool copyDurability,
                                        bool copyDamageFromAttack, bool copyAttackFromCulture,
                                        bool copyCultureFromAttack) {
  // Each requested copy overwrites the ability's own amount and sets its use flag, so later code
  // treats a copied number like one given directly. Later blocks win: with copyAttack and
  // copyAttackFromCulture both set, attack ends up as the source's culture. A null source leaves
  // the amounts and flags as they were.
  if (!source) return;
  // The two plain copies of attack and culture read the amounts saved from before the ruin.
  // Durability and the cross copies further down read the current stat even when the source is
  // ruined.
  bool ruined = source->IsWasteOrRuins();
  if (copyAttack) {
    value.attack = ruined ? source->attackBeforeRuined : source->GetCurrentAttack(false);
    value.useAttack = true;
    // The adjustment works on the number just copied, not on the result of an earlier copy, so
    // copying again for the next target does not divide or multiply twice.
    ApplyCopiedValueAdjustments(value.attack);
  }
  if (copyCulture) {
    value.culture = ruined ? source->cultureBeforeRuined : source->GetCurrentCulture();
    value.useCulture = true;
    ApplyCopiedValueAdjustments(value.culture);
  }
  if (copyDurability) {
    value.durability = source->GetCurrentDurability(false);
    value.useDurability = true;
    ApplyCopiedValueAdjustments(value.durability);
  }
  if (copyDamageFromAttack) {
    value.damage = source->GetCurrentAttack(false);
    value.useDamage = true;
    ApplyCopiedValueAdjustments(value.damage);
  }
  if (copyAttackFromCulture) {
    // The cross copies read the source card and not the fields filled above, so both can be used
    // together as an exchange: a source with attack 3 and culture 5 gives this ability attack 5
    // and culture 3.
    value.attack = source->GetCurrentCulture();
    value.useAttack = true;
    ApplyCopiedValueAdjustments(value.attack);
  }
  if (copyCultureFromAttack) {
    value.culture = source->GetCurrentAttack(false);
    value.useCulture = true;
    ApplyCopiedValueAdjustments(value.culture);
  }
}

// The order is fixed: divide, cut toward zero, multiply, then negate. With divideValueBy 2,
// multiplyValueBy 3 and negateValue, 7 becomes 3, then 9, then -9. Multiplying first would give
// 21, then 10, then -10.
void Ability::ApplyCopiedValueAdjustments(int& statValue) const {
  // A divisor of zero or less means no division, which also keeps the division by zero out.
  if (value.divideValueBy > 0)
    statValue = static_cast<int>(std::trunc(static_cast<float>(statValue) / static_cast<float>(value.divideValueBy)));
  if (value.multiplyValueBy != 1) statValue *= value.multiplyValueBy;
  if (value.negateValue) statValue = -statValue;
}

// Each call with a randomAdd makes a new roll, so callers keep the result in a local and use that
// one number for the icon, the stat, the record and the log. With randomAdd 2 and randomAddChance
// 0.25, a roll of 0.2 turns 3 into 5 and a roll of 0.6 leaves it at 3.
int Ability::GetRandomlyAdjustedValue(int statValue) const {
  if (value.randomAdd == 0) return statValue;
  double roll = GameRandom::RangeDouble(0, 1, true);
  return roll <= value.randomAddChance ? statValue + value.randomAdd : statValue;
}

// ---- Where icons start, and who is highlighted ----

Vec2 Ability::GetAnimationSourcePosition(Card* source, const std::string& sourceSpriteKey,
                                         std::optional<int> sourceValue) const {
  // The position is found in two steps: first the card the icon leaves from, then a widget on that
  // card. The ability's own card is the default, the passed card counts only with
  // animateFromTarget, and the first condition card is considered only after that.
  Card* from = card();
  if (sequence.animateFromTarget && source)
    from = source;
  else if (sequence.animateFromCondition && !currentConditionCards.empty() && currentConditionCards.front())
    from = currentConditionCards.front().Get();
  if (!from) return Vec2{};

  const Component* widget = nullptr;
  // The sequence's wishes come first: a named stat, then the type icon. Only without them does the
  // sprite key matter, and without a key the special text is used. If the chosen widget is
  // missing, PositionOf falls back to the card.
  if (sequence.animateFromStat != StatType::NONE) {
    widget = from->StatTypeToStat(sequence.animateFromStat);
  } else if (sequence.animateFromType) {
    widget = from->typeStat.Get();
  } else if (!sourceSpriteKey.empty()) {
    // A special stat matches under the plain key or with "Sm" added, so "GOLD" finds both "GOLD"
    // and "GOLDSm". The first match in the list wins.
    for (const Ref<Stat>& stat : from->specialStats) {
      if (stat && (stat->spriteKey == sourceSpriteKey || stat->spriteKey == sourceSpriteKey + "Sm")) {
        widget = stat.Get();
        break;
      }
    }
    // With no matching special stat, the icon inside the card's text is searched by key and
    // amount, and the text as a whole stands in when that search finds nothing.
    if (!widget && from->specialText) {
      IconInText* icons = from->specialText->GetComponent<IconInText>();
      widget = icons ? icons->FindStat(sourceSpriteKey, sourceValue) : nullptr;
      if (!widget) widget = from->specialText.Get();
    }
  } else {
    widget = from->specialText.Get();
  }
  return PositionOf(widget, from);
}

// The cards come out in the order condition, target, extra condition, without nulls and without
// repeats, so a card that is both condition and target is highlighted once. Targets are included
// only when the sequence makes them the changed side's counterpart or the start of the flight.
std::vector<Card*> Ability::GetSecondaryFocusCards(const Ability& ability) {
  std::vector<Card*> cards;
  auto add = [&cards](const Ref<Card>& listed) {
    Card* card = listed.Get();
    if (card && std::find(cards.begin(), cards.end(), card) == cards.end()) cards.push_back(card);
  };
  for (const Ref<Card>& card : ability.currentConditionCards) add(card);
  if (ability.sequence.switchTargetAndSelf || ability.sequence.animateFromTarget)
    for (const Ref<Card>& card : ability.currentTargetCards) add(card);
  for (const Ref<Card>& card : ability.extraConditionCards) add(card);
  return cards;
}

// The change type is copied now, while the cards are held by Ref and looked up when the icon
// lands. A card that is gone by then makes the callback do nothing.
Ability::GainFunction Ability::CreateAnimateAndBuffStatCallbackForStatChange(Card* changed, StatType statType,
                                                                             bool permanent) {
  Ref<Ability> self(this);
  Ref<Card> changedRef(changed);
  StatChangeType changeType = value.changeType;
  return [self, changedRef, statType, permanent, changeType](PendingAction* node, int delta) {
    Card* card = changedRef.Get();
    if (!card) return;
    // INIT goes through InitStatByType with delta as the stat's starting value; the other change
    // types are added as a change that carries the ability and the permanent flag.
    if (changeType == StatChangeType::INIT)
      card->InitStatByType(node, statType, delta);
    else
      card->AddStatChange(node, statType, changeType, delta, permanent, self.Get());
  };
}

// ---- Flights ----

void Ability::AnimateStatAndCallback(PendingAction* invoker, Ability* ability, std::optional<int> amount,
                                     const std::string& spriteKey, Card* startCard, Vec2 end, GainFunction gain,
                                     bool callbackFirst, bool floatAnimation, bool doFocus,
                                     const std::string& spriteFrameKey, StatSize statSize, int totalAnimations,
                                     StartAction extraStartAction) {
  // startCard is a candidate, not a promise: with an ability, the flight leaves from it only if
  // the sequence says animateFromTarget, and otherwise from a condition card or the ability's own
  // card. Without an ability, startCard's own position is used.
  Vec2 start = ability ? ability->GetAnimationSourcePosition(startCard, spriteKey, amount) : PositionOf(startCard, nullptr);
  AnimateStatAndCallback(invoker, ability, amount, spriteKey, start, end, std::move(gain), callbackFirst, floatAnimation,
                         doFocus, spriteFrameKey, statSize, totalAnimations, std::move(extraStartAction));
}

void Ability::AnimateStatAndCallback(PendingAction* invoker, Ability* ability, std::optional<int> amount,
                                     const std::string& spriteKey, Vec2 start, Card* endCard, GainFunction gain,
                                     bool callbackFirst, bool floatAnimation, bool doFocus,
                                     const std::string& spriteFrameKey, StatSize statSize, int totalAnimations) {
  // The end of this reverse flight is found by the same rule as the start of a forward one, so
  // what is taken lands at the spot from which a gift would have left.
  Vec2 end = ability ? ability->GetAnimationSourcePosition(endCard, spriteKey, amount) : PositionOf(endCard, nullptr);
  AnimateStatAndCallback(invoker, ability, amount, spriteKey, start, end, std::move(gain), callbackFirst, floatAnimation,
                         doFocus, spriteFrameKey, statSize, totalAnimations, nullptr);
}

void Ability::AnimateStatAndCallback(PendingAction* invoker, Ability* ability, std::optional<int> amount,
                                     const std::string& spriteKey, Vec2 start, Vec2 end, GainFunction gain,
                                     bool callbackFirst, bool floatAnimation, bool doFocus,
                                     const std::string& spriteFrameKey, StatSize statSize, int totalAnimations,
                                     StartAction extraStartAction) {
  Card* own = ability ? ability->card() : nullptr;
  // The amount of the latest flight stays on the ability's card, where copyGoldFromSavedValue can
  // pick it up: after an attack flight of 4, such an ability moves 4 gold before adjustments.
  // Flights without an amount leave the saved number alone.
  if (own && amount) own->savedAbilityValue = *amount;
  if (own && (floatAnimation || (start.x == end.x && start.y == end.y)))
    LogError::Log("AnimateStatAndCallback with floatAnimation for " + own->cardID, false);
  // Focus is requested before the flight is queued, so the highlight precedes the icon. Undo
  // flights pass doFocus as false and skip it.
  if (own && doFocus && FocusManager::instance)
    FocusManager::instance->FocusCards(invoker, own, GetSecondaryFocusCards(*ability),
                                       AnimationManager::ABILITY_FOCUS_PAUSE_DELAY(), false);
  // The shared MULTI_ANIMATION flag is switched by queued actions placed around the flight on the
  // same invoker. Setting it directly here would turn it on and off again before the queued flight
  // runs, and the three actions must stay in this order.
  bool overlapping = totalAnimations > 1;
  if (overlapping) AnimationManager::AddAction([](PendingAction*) { AnimationManager::MULTI_ANIMATION = true; }, invoker);

  std::optional<std::string> overrideText;
  // A divide amount is shown as a fraction, so 2 appears on the icon as "1/2" while gain still
  // receives 2.
  if (ability && ability->value.changeType == StatChangeType::DIVIDE && amount) overrideText = "1/" + std::to_string(*amount);
  // Everything is captured by value because the action runs after this call has returned, when the
  // caller's strings and callbacks may be gone. The start and end positions are those read at the
  // time of the call.
  AnimationManager::AddAction(
      [=](PendingAction* node) {
        Stat* icon = Stat::AddStat(nullptr, amount, spriteKey, overrideText, spriteFrameKey, statSize);
        // An icon without an amount passes 0 to gain, so callbacks for such flights have to carry
        // their own effect.
        int delta = amount.value_or(0);
        float duration = AnimationManager::MOVE_DURATION();
        // For losses, gain goes to FlyIcon as the start callback, so the counter drops as the icon
        // leaves it. This branch returns before extraStartAction, which belongs to flights whose
        // gain comes at the end.
        if (callbackFirst) {
          std::function<void()> onStart;
          if (gain) onStart = [gain, node, delta] { gain(node, delta); };
          FlyingIconManager::FlyIcon(node, icon, start, end, 0, duration, std::move(onStart));
          return;
        }
        // The extra action runs before the icon is launched, so a drained stat falls as the icon
        // leaves. gain is then queued behind the flight on the same node and changes the receiving
        // stat on landing.
        if (extraStartAction) extraStartAction(node);
        FlyingIconManager::FlyIcon(node, icon, start, end, 0, duration, nullptr);
        if (gain) AnimationManager::AddAction([gain, delta](PendingAction* landed) { gain(landed, delta); }, node);
      },
      invoker);

  if (overlapping) AnimationManager::AddAction([](PendingAction*) { AnimationManager::MULTI_ANIMATION = false; }, invoker);
}

// ---- Gold ----

void Ability::AnimateAndMoveGoldFromValue(PendingAction* invoker, const CardList& targetCards) {
  // One action is queued for each target, and the ability, cards and gold are looked up when it
  // runs. A later target therefore sees the gold left by the earlier ones, which the limit on
  // losses depends on.
  Ref<Ability> self(this);
  for (const Ref<Card>& targetRef : targetCards) {
    AnimationManager::AddAction(
        [self, targetRef](PendingAction* node) {
          Ability* ability = self.Get();
          Card* targetCard = targetRef.Get();
          Card* own = ability ? ability->card() : nullptr;
          if (!own || !targetCard) return;
          const AbilityValue& value = ability->value;
          // A copied amount replaces the rolled one, so randomAdd has no effect on it, and the
          // saved value goes before the condition count. The adjustments below then apply to plain
          // and copied amounts alike: 3 condition cards with multiplyValueBy 2 and negateValue
          // give -6.
          int amount = ability->GetRandomlyAdjustedValue(value.gold);
          if (value.copyGoldFromSavedValue)
            amount = own->savedAbilityValue;
          else if (value.copyGoldFromConditionCount)
            amount = static_cast<int>(ability->currentConditionCards.size());
          ability->ApplyCopiedValueAdjustments(amount);

          Player* player = ability->target.enemyPlayer ? ability->opponent() : ability->owner();
          Stat* gold = player ? player->gold.Get() : nullptr;
          if (!gold) return;
          Ref<Stat> goldRef(gold);
          Ref<DrawPool> pool(player->currentDrawPool.Get());
          // The callback runs later than this action, so it checks the stat and the pool again.
          // The player's current draw pool is refreshed after the gold has changed, so that it
          // reflects the new amount.
          GainFunction gain = [goldRef, pool](PendingAction* step, int delta) {
            if (goldRef) goldRef->Add(step, delta);
            if (pool) pool->RefreshUI();
          };
          Vec2 goldPosition = gold->gameObject().position();
          // A loss flies from the counter to the card and is taken at the start; a gain flies the
          // other way and is added on landing. With 3 gold, a loss of 5 becomes -3, and with 0
          // gold it becomes 0.
          if (amount < 0) {
            amount = -std::min(-amount, gold->amount());  // nobody loses more gold than he has
            AnimateStatAndCallback(node, ability, amount, kGold, goldPosition, targetCard, gain, true, false, true, "",
                                   StatSize::SIZE_FLYING, 1);
          } else if (amount > 0 || value.animateZero) {
            AnimateStatAndCallback(node, ability, amount, kGold, targetCard, goldPosition, gain, false, false, true, "",
                                   StatSize::SIZE_FLYING, 1);
          }
          // The log gets the signed amount after the limit, so it records what was really moved.
          // It is written when the flight is queued, not when the icon lands.
          if (amount != 0 || value.animateZero)
            LogEffect(*ability, player, MatchMetrics::GAME_EVENT_GoldFromAbility,
                      MatchMetrics::GAME_EVENT_EnemyGoldFromAbility, amount);
        },
        invoker);
  }
}

// ---- Flights onto each target ----

void Ability::AnimateOntoEachTarget(PendingAction* invoker, const CardList& targetCards, const std::string& spriteKey,
                                    StatSize statSize, Component* (*landingSpot)(const Card& targetCard),
                                    TargetEffect effect, TargetEffect beforeFlight) {
  // The count covers the whole target list, including targets that turn out to be gone when their
  // action runs. It decides whether the flights are marked as overlapping.
  int totalAnimations = static_cast<int>(targetCards.size());
  Ref<Ability> self(this);
  for (const Ref<Card>& targetRef : targetCards) {
    AnimationManager::AddAction(
        [=](PendingAction* node) {
          Ability* ability = self.Get();
          Card* targetCard = targetRef.Get();
          if (!ability || !targetCard) return;
          // This runs before the two positions are read, so a card that it moves or changes is met
          // where it is afterwards.
          if (beforeFlight) beforeFlight(node, targetCard);
          // The empty key sends the search to the special text unless the sequence names a stat or
          // the type icon.
          Vec2 start = ability->GetAnimationSourcePosition(targetCard, "", std::nullopt);
          Vec2 end = PositionOf(landingSpot(*targetCard), targetCard);
          // The target is looked up again on landing, since it can disappear during the flight.
          // The number is ignored because these icons carry no amount, which also leaves
          // savedAbilityValue untouched.
          GainFunction land = [effect, targetRef](PendingAction* landed, int) {
            if (Card* hit = targetRef.Get()) effect(landed, hit);
          };
          AnimateStatAndCallback(node, ability, std::nullopt, spriteKey, start, end, land, false, false, true, "",
                                 statSize, totalAnimations);
        },
        invoker);
  }
}

// ---- Income and resources ----

void Ability::AnimateAndMoveIncomeAndResourcesFromValue(PendingAction* invoker, const CardList& targetCards,
                                                        bool undo) {
  // Income counts as one icon however large it is, and each resource as one more. Income 2 with
  // two resources on 3 targets gives 3 * 3 = 9 flights.
  int perTarget = (value.income != 0 ? 1 : 0) + static_cast<int>(value.resources.size());
  int totalAnimations = perTarget * static_cast<int>(targetCards.size());
  Ref<Ability> self(this);
  for (const Ref<Card>& targetRef : targetCards) {
    AnimationManager::AddAction(
        [self, targetRef, undo, totalAnimations](PendingAction* node) {
          Ability* ability = self.Get();
          Card* targetCard = targetRef.Get();
          Player* player = ability ? ability->owner() : nullptr;
          ResourcePool* pool = player ? player->resourcePool.Get() : nullptr;
          if (!targetCard || !pool) return;
          Ref<ResourcePool> poolRef(pool);
          const AbilityValue& value = ability->value;
          if (value.income != 0) {
            GainFunction gain = [poolRef](PendingAction* step, int delta) {
              if (poolRef) poolRef->AddIncome(step, delta);
            };
            // Without an income stat the first line yields only a default position, so the pool's
            // own position takes its place.
            Vec2 incomePosition = PositionOf(pool->GetIncomeStat(), nullptr);
            if (!pool->GetIncomeStat()) incomePosition = pool->gameObject().position();
            // Undo is the mirror image: the negative amount leaves the pool for the card, is taken
            // at the start and highlights nothing. No random bonus is involved here, so negating
            // the value gives back exactly what was added.
            if (undo)
              AnimateStatAndCallback(node, ability, -value.income, kIncome, incomePosition, targetCard, gain, true, false,
                                     false, "", StatSize::SIZE_FLYING, totalAnimations);
            else
              AnimateStatAndCallback(node, ability, value.income, kIncome, targetCard, incomePosition, gain, false, false,
                                     true, "", StatSize::SIZE_FLYING, totalAnimations);
          }
          for (size_t k = 0; k < value.resources.size(); ++k) {
            // The name is copied because the callbacks below outlive this loop and must not depend
            // on the ability's list.
            const std::string resource = value.resources[k];
            std::string key = ResourcePool::SpriteKeyFor(resource);
            if (undo) {
              GainFunction remove = [poolRef, resource](PendingAction*, int) {
                if (poolRef) poolRef->RemoveResource(resource);
              };
              // The produced resource may have no stat to start from, in which case the icon
              // leaves from the pool itself.
              Stat* produced = pool->GetResourceStat(resource);
              Vec2 from = produced ? produced->gameObject().position() : pool->gameObject().position();
              AnimateStatAndCallback(node, ability, std::nullopt, key, from, targetCard, remove, true, false, false,
                                     kResourceFrame, StatSize::SIZE_FLYING, totalAnimations);
            } else {
              GainFunction add = [poolRef, resource](PendingAction*, int) {
                if (poolRef) poolRef->AddResource(resource);
              };
              // The positions are read while the earlier resources of this target are still
              // waiting to land, so k tells the pool how many places further on this one belongs.
              AnimateStatAndCallback(node, ability, std::nullopt, key, targetCard,
                                     pool->GetPosOfNextStat(static_cast<int>(k)), add, false, false, true, kResourceFrame,
                                     StatSize::SIZE_FLYING, totalAnimations);
            }
          }
        },
        invoker);
  }
}

// ---- Stat changes and damage ----

Ability::AppliedBuff& Ability::RecordApplied(Card* targetCard, Card* changed) {
  // There is one entry for each target, and callers add to it, so buffs of 3 and then 5 on the
  // same target are remembered as 8. Use the returned reference at once, because a later record or
  // withdrawal may move the entries.
  for (AppliedBuff& applied : appliedBuffs)
    if (applied.target.Get() == targetCard) return applied;
  appliedBuffs.push_back({targetCard, changed});
  return appliedBuffs.back();
}

void Ability::AnimateAndBuffFromValue(PendingAction* invoker, const CardList& targetCards, bool floatAnimation,
                                      bool permanent, bool undo) {
  int targetCount = static_cast<int>(targetCards.size());
  Ref<Ability> self(this);
  for (const Ref<Card>& targetRef : targetCards) {
    // Taking back happens directly inside the loop, while giving is queued, since the amounts to
    // withdraw are already known and need no copying or rolling.
    if (undo) {
      WithdrawBuff(invoker, targetRef.Get(), permanent);
      continue;
    }
    AnimationManager::AddAction(
        [self, targetRef, floatAnimation, permanent, targetCount](PendingAction* node) {
          if (self) self->BuffTarget(node, targetRef, floatAnimation, permanent, targetCount);
        },
        invoker);
  }
}

// Takes back, at once, exactly what the buff gave this target: no new copy and no new roll.
void Ability::WithdrawBuff(PendingAction* invoker, Card* targetCard, bool permanent) {
  // The search is by target and not by changed card: with switchTargetAndSelf several targets can
  // change the same own card, and each must take back its own share.
  auto it = std::find_if(appliedBuffs.begin(), appliedBuffs.end(),
                         [targetCard](const AppliedBuff& applied) { return applied.target.Get() == targetCard; });
  // No entry means there is nothing to take back, as with doNotTrackTargets or a second call for
  // the same target.
  if (it == appliedBuffs.end()) return;
  // The entry is copied and erased before any stat changes, so a withdrawal set off by these
  // changes cannot take the amounts back twice.
  AppliedBuff applied = *it;
  appliedBuffs.erase(it);
  Card* changed = applied.changed.Get();
  // INIT replaced the stat instead of adding to it, and the earlier value was not kept, so there
  // is no amount to subtract. The entry is gone all the same.
  if (!changed || value.changeType == StatChangeType::INIT) return;
  if (value.useAttack)
    changed->AddStatChange(invoker, StatType::ATTACK, value.changeType, -applied.attack, permanent, this);
  if (value.useCulture)
    changed->AddStatChange(invoker, StatType::CULTURE, value.changeType, -applied.culture, permanent, this);
  if (value.useDurability)
    changed->AddStatChange(invoker, StatType::DURABILITY, value.changeType, -applied.durability, permanent, this);
}

// Handles one target: it refreshes copied values, decides which stats take part, then queues a
// step for each in the order attack, culture, durability, damage. Attack and culture have extra
// transfer rules, and damage can end up on another card.
void Ability::BuffTarget(PendingAction* node, const Ref<Card>& targetRef, bool floatAnimation, bool permanent,
                         int targetCount) {
  Card* source = targetRef.Get();
  Card* own = card();
  if (!source || !own) return;
  // Copying has to come before the use flags are read below, because a copy switches on the flag
  // of the stat it fills.
  CheckAndCopyValueFromCard(source, value.copyAttackFromTarget, value.copyCultureFromTarget,
                            value.copyDurabilityFromTarget, false, value.copyAttackFromTargetCulture,
                            value.copyCultureFromTargetAttack);
  // Values are copied from the target in both cases; switchTargetAndSelf redirects the change
  // itself to the ability's own card.
  Card* changed = sequence.switchTargetAndSelf ? own : source;
  Ref<Card> sourceRef(source);
  Ref<Card> changedRef(changed);
  StartSlot slot = std::make_shared<StartAction>();
  bool remember = !sequence.doNotTrackTargets;  // untracked effects are never taken back

  bool attack = value.useAttack;
  bool culture = value.useCulture;
  bool durability = value.useDurability;
  bool damage = value.useDamage;
  // The flags add up as 0 or 1: attack and culture on 3 targets with isSteal give 2 * 3 * 2 = 12
  // flights, the doubling standing for the second flight of a steal.
  int used = attack + culture + durability + damage;
  int totalAnimations = used * targetCount * (value.isSteal ? 2 : 1);
  // The choice is between damage alone and attack with culture, and is rolled anew for each
  // target; durability is not affected. With vpPerMil above 0 the limit is 0.25, so a roll of 0.3
  // keeps attack and culture, while without it the same roll keeps damage.
  if (value.chooseOneValue) {
    double threshold = GameEngine::instance && GameEngine::instance->vpPerMil > 0 ? 0.25 : 0.5;
    if (GameRandom::RangeDouble(0, 1, true) < threshold) {
      attack = culture = false;
      totalAnimations = targetCount;
    } else {
      damage = false;
      totalAnimations = 2 * targetCount;
    }
  }

  Ref<Ability> self(this);
  // Wraps a stat's work in its own queued action and looks the ability and both cards up again
  // first. The bodies read the ability's shared amounts when they run, so the steps of one target
  // must be done before the next target's copy overwrites those amounts.
  auto step = [node, self, sourceRef, changedRef](auto body) {
    AnimationManager::AddAction(
        [self, sourceRef, changedRef, body](PendingAction* stepNode) {
          Ability* ability = self.Get();
          Card* from = sourceRef.Get();
          Card* to = changedRef.Get();
          if (ability && from && to) body(stepNode, *ability, from, to);
        },
        node);
  };

  if (attack) {
    step([=](PendingAction* stepNode, Ability& ability, Card* from, Card* to) {
      int amount = ability.GetRandomlyAdjustedValue(ability.value.attack);
      // The rolled amount is recorded under the target even when the own card is the one changed,
      // because WithdrawBuff searches by target.
      if (remember) ability.RecordApplied(from, to).attack += amount;
      // A transfer takes the same amount from the stat the icon leaves, on the same card. Moving 2
      // from culture to attack lowers culture by 2 when the flight starts and raises attack by 2
      // when it lands. The drain is not part of the recorded buff.
      if (ability.value.isTransfer) {
        Ref<Ability> drainer(&ability);
        Ref<Card> drained(to);
        StatType stat = ability.sequence.animateFromStat;
        StatChangeType changeType = ability.value.changeType;
        *slot = [drainer, drained, stat, changeType, amount, permanent](PendingAction*) {
          if (drained) drained->AddStatChange(nullptr, stat, changeType, -amount, permanent, drainer.Get());
        };
      }
      AnimateStatAndCallback(stepNode, &ability, amount, kAttack, from, PositionOf(to->attStat.Get(), to),
                             ability.CreateAnimateAndBuffStatCallbackForStatChange(to, StatType::ATTACK, permanent), false,
                             floatAnimation, true, "", StatSize::SIZE_FLYING, totalAnimations, RunSlot(slot));
      LogEffect(ability, to->GetCurrentPlayer(), MatchMetrics::GAME_EVENT_AttackFromAbility,
                MatchMetrics::GAME_EVENT_EnemyAttackFromAbility, amount);
    });
  }
  if (culture) {
    step([=](PendingAction* stepNode, Ability& ability, Card* from, Card* to) {
      int amount = ability.GetRandomlyAdjustedValue(ability.value.culture);
      if (remember) ability.RecordApplied(from, to).culture += amount;
      // Here the culture is paid for with damage: an amount of 2 deals 2 damage to the card as the
      // icon leaves and adds 2 culture on landing.
      if (ability.value.isTransfer && ability.sequence.animateFromStat == StatType::DAMAGE) {
        Ref<Card> hit(to);
        *slot = [hit, amount](PendingAction* flight) {
          if (hit) hit->Damage(flight, amount, false, false, false);
        };
      }
      AnimateStatAndCallback(stepNode, &ability, amount, kCulture, from, PositionOf(to->culStat.Get(), to),
                             ability.CreateAnimateAndBuffStatCallbackForStatChange(to, StatType::CULTURE, permanent),
                             false, floatAnimation, true, "", StatSize::SIZE_FLYING, totalAnimations, RunSlot(slot));
      LogEffect(ability, to->GetCurrentPlayer(), MatchMetrics::GAME_EVENT_CultureFromAbility,
                MatchMetrics::GAME_EVENT_EnemyCultureFromAbility, amount);
      // A steal uses a negative amount: -2 lowers the victim's culture, and the second flight
      // brings +2 to the ability's own card. It is queued on this step's node after the first
      // flight. The thief's gain is not recorded, so a withdrawal does not touch it.
      if (!ability.value.isSteal) return;
      Ref<Ability> thief(&ability);
      Ref<Card> victim(to);
      AnimationManager::AddAction(
          [thief, victim, amount, permanent, totalAnimations](PendingAction* stealNode) {
            Ability* stealing = thief.Get();
            Card* gainer = stealing ? stealing->card() : nullptr;
            if (!gainer || !victim) return;
            AnimateStatAndCallback(
                stealNode, stealing, -amount, kCulture, PositionOf(victim->culStat.Get(), victim.Get()),
                PositionOf(gainer->culStat.Get(), gainer),
                stealing->CreateAnimateAndBuffStatCallbackForStatChange(gainer, StatType::CULTURE, permanent), false,
                false, true, "", StatSize::SIZE_FLYING, totalAnimations);
            // The gain is on the ability's own card, so it is logged in the own form directly,
            // without comparing sides.
            if (Player* owner = stealing->owner())
              MatchMetrics::Game(owner->userID(), MatchMetrics::GAME_EVENT_CultureFromAbility, -amount, gainer,
                                   stealing);
          },
          stepNode);
    });
  }
  if (durability) {
    step([=](PendingAction* stepNode, Ability& ability, Card* from, Card* to) {
      // Durability flies without the shared slot, so it does not set off the drain of a transfer.
      int amount = ability.GetRandomlyAdjustedValue(ability.value.durability);
      if (remember) ability.RecordApplied(from, to).durability += amount;
      AnimateStatAndCallback(stepNode, &ability, amount, kDurability, from, PositionOf(to->durStat.Get(), to),
                             ability.CreateAnimateAndBuffStatCallbackForStatChange(to, StatType::DURABILITY, permanent),
                             false, floatAnimation, true, "", StatSize::SIZE_FLYING, totalAnimations);
      LogEffect(ability, to->GetCurrentPlayer(), MatchMetrics::GAME_EVENT_DurabilityFromAbility,
                MatchMetrics::GAME_EVENT_EnemyDurabilityFromAbility, amount);
    });
  }
  if (damage) {
    step([=](PendingAction* stepNode, Ability& ability, Card* from, Card* to) {
      // applied is what the card takes and shown is what the icon says; they part ways for
      // healing. Damage is not recorded in appliedBuffs, so WithdrawBuff does not heal it.
      int applied = ability.GetRandomlyAdjustedValue(ability.value.damage);
      Card* hit = to;
      const std::string* key = &kAttack;
      int shown = applied;
      // INIT with 0 means a full heal: a card carrying 4 damage shows a durability icon of 4, and
      // its damage is set to 0 on landing.
      bool fullHeal = ability.value.changeType == StatChangeType::INIT && applied == 0;
      if (fullHeal) {
        key = &kDurability;
        shown = hit->damage;
      } else if (applied < 0) {
        // Negative damage heals, so it is shown as positive durability: a damage value of -3 flies
        // as durability 3.
        key = &kDurability;
        shown = -ability.value.damage;
      } else if (applied > 0 && dynamic_cast<GiveBuff*>(&ability)) {
        // A damage magnet of the target's side draws the hit; the own card's ability bonus adds to it.
        if (Player* side = hit->GetCurrentPlayer(); side && side->district) {
          // The shuffle works on a local copy, so the district keeps its order, and it lets chance
          // decide between several magnets. A magnet without durability is passed over, and with
          // none left the original card is hit.
          std::vector<Card*> cards = side->district->GetCards();
          GameEngine::Shuffle(cards, true);
          for (Card* candidate : cards) {
            if (candidate->damageMagnetStat && candidate->GetCurrentDurability(false) > 0) {
              hit = candidate;
              break;
            }
          }
        }
        Card* own = ability.card();
        // The bonus raises both the damage dealt and the number shown, then is removed so that it
        // is spent on one hit: with damage 3 and bonus 2, the first target takes 5 and the next
        // one 3.
        if (own && own->abilityBonusStat && own->abilityBonusStat->amount() != 0) {
          applied += own->abilityBonusStat->amount();
          shown += own->abilityBonusStat->amount();
          own->RemoveBonusStat(stepNode, BonusStatType::ABILITY_BONUS);
        }
      }
      Ref<Card> hitRef(hit);
      Ref<Ability> dealer(&ability);
      // Unlike the other stats, damage is logged on landing, and not at all if the card is gone by
      // then. The callback holds the card finally chosen, which may be the magnet and not the
      // target.
      GainFunction land = [hitRef, dealer, applied, fullHeal](PendingAction* landed, int) {
        if (!hitRef) return;
        if (fullHeal)
          hitRef->InitStatByType(landed, StatType::DAMAGE, 0);
        else
          hitRef->Damage(landed, applied, false, true, false);
        if (dealer)
          LogEffect(*dealer, hitRef->GetCurrentPlayer(), MatchMetrics::GAME_EVENT_DamageFromAbility,
                    MatchMetrics::GAME_EVENT_EnemyDamageFromAbility, fullHeal ? 0 : applied);
      };
      AnimateStatAndCallback(stepNode, &ability, shown, *key, from, PositionOf(hit->durStat.Get(), hit), land, false,
                             floatAnimation, true, "", StatSize::SIZE_FLYING, totalAnimations);
    });
  }
}

}  // namespace korvath
