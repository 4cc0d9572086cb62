/*
 * Copies or exchanges stat values between two cards, or between two stats of one card. The numbers
 * in the ability's value say which stat each side gives: 1 marks the first card's stat, 2 the
 * second's. DoAbility fixes cards, amounts and widgets when it fires, then queues the focus, the
 * flights and a stat-change pass for each side. The values are written as the icons land, so the
 * passes are queued behind the flights to see the new numbers.
 */
#include "abilities/SwapStat.h"

#include "cards/Card.h"
#include "cards/Stat.h"
#include "engine/AnimationManager.h"
#include "engine/GameEngine.h"
#include "presentation/FocusManager.h"

namespace korvath {
namespace {

// Without a widget the icon uses the card's own position.
Vec2 PositionOf(const Stat* widget, const Card& card) {
  return widget ? widget->gameObject().position() : card.gameObject().position();
}

void Hide(const Ref<Stat>& widget) {
  if (widget) widget->gameObject().SetActive(false);
}

void FireStatChange(PendingAction* invoker, const Ref<Card>& changed) {
  AnimationManager::AddAction(
      [changed](PendingAction* node) {
        if (changed && GameEngine::instance)
          GameEngine::instance->TriggerAllCardAbilities(node, AbilityTrigger::STAT_CHANGE, changed.Get(), nullptr);
      },
      invoker);
}

}  // namespace

// If several stats hold 1, culture comes before attack and attack before durability.
StatType SwapStat::StatForCardOne(const AbilityValue& value) {
  if (value.culture == 1) return StatType::CULTURE;
  if (value.attack == 1) return StatType::ATTACK;
  if (value.durability == 1) return StatType::DURABILITY;
  return StatType::NONE;
}

// A stat marked 2 is used; otherwise a stat whose two companions are both 0 serves both sides.
// Attack 1 alone gives attack for both cards, while attack 1 with culture 2 gives attack for the
// first and culture for the second. Attack 1 with durability 1 fits neither rule and gives NONE.
StatType SwapStat::StatForCardTwo(const AbilityValue& value) {
  if (value.culture == 2) return StatType::CULTURE;
  if (value.attack == 0 && value.durability == 0) return StatType::CULTURE;
  if (value.attack == 2) return StatType::ATTACK;
  if (value.culture == 0 && value.durability == 0) return StatType::ATTACK;
  if (value.durability == 2) return StatType::DURABILITY;
  if (value.attack != 0 || value.culture != 0) return StatType::NONE;
  return StatType::DURABILITY;
}

// Reads the current value; card2 selects which side's stat is meant, not which card is read, so
// the caller must pass the matching card.
int SwapStat::FindAmountToSwap(const Card& card, bool card2) const {
  return card.StatTypeToCurrentValue(StatTypeOfStat(card2));
}

std::string SwapStat::SpriteKeyOfStat(bool card2) const {
  switch (StatTypeOfStat(card2)) {
    case StatType::ATTACK: return "ATTACK";
    case StatType::CULTURE: return "CULTURE";
    case StatType::DURABILITY: return "DURABILITY";
    default: return "";
  }
}

void SwapStat::DoAbility(PendingAction* invoker, const CardList& targetCards, AbilityTrigger) {
  if (targetCards.empty() || !targetCards.front()) return;
  Ref<Card> one = targetCards.front();
  // Without a condition card the target plays both parts, and two of its own stats are exchanged.
  Ref<Card> two = !currentConditionCards.empty() && currentConditionCards.front() ? currentConditionCards.front() : one;
  StatType statOne = GetStatForCardOne();
  StatType statTwo = GetStatForCardTwo();
  // Amounts and widgets as the ability fires, not as the icons land.
  int amountOne = FindAmountToSwap(*one, false);
  // Both amounts are read before either is written; otherwise the second write would copy back the
  // value just set by the first.
  int amountTwo = FindAmountToSwap(*two, true);
  Ref<Stat> widgetOne(one->StatTypeToStat(statOne));
  Ref<Stat> widgetTwo(two->StatTypeToStat(statTwo));
  std::string keyOne = SpriteKeyOfStat(false);
  std::string keyTwo = SpriteKeyOfStat(true);
  bool bothWays = SwapBothWays();
  Ref<SwapStat> self(this);

  // Captures by copy, so the flights use the amounts taken above even if the stats change before
  // this runs.
  auto transfer = [=](PendingAction* parallel) {
    SwapStat* ability = self.Get();
    if (!ability || !one || !two) return;
    bool sameCard = one == two;
    // A stat the value does not name has no widget: the table check refuses such a line.
    if (statOne == StatType::NONE || statTwo == StatType::NONE) return;
    // Exchanging a stat with itself would change nothing.
    if (sameCard && statOne == statTwo) return;
    // Both numbers leave their places in an exchange, so both widgets are hidden; a one-way copy
    // leaves them showing.
    if (bothWays || sameCard) {
      Hide(widgetOne);
      Hide(widgetTwo);
    }
    Vec2 atOne = PositionOf(widgetOne.Get(), *one);
    Vec2 atTwo = PositionOf(widgetTwo.Get(), *two);
    auto write = [](Ref<Card> changed, StatType stat) {
      return [changed, stat](PendingAction* landed, int amount) {
        if (changed) changed->InitStatByType(landed, stat, amount);
      };
    };
    auto fly = [&](int amount, const std::string& key, Vec2 from, Vec2 to, GainFunction land) {
      AnimateStatAndCallback(parallel, ability, amount, key, from, to, std::move(land), false, false, false, "",
                             StatSize::SIZE_FLYING, 1);
    };
    if (sameCard) {
      // With attack 3 as the first stat and culture 5 as the second, 5 flies to attack and 3 to
      // culture.
      fly(amountTwo, keyTwo, atTwo, atOne, write(one, statOne));
      fly(amountOne, keyOne, atOne, atTwo, write(one, statTwo));
      return;
    }
    // With attack on both sides, 2 on the first card and 5 on the second, the first card becomes
    // 5. The second becomes 2 only when the swap goes both ways; otherwise it keeps 5.
    fly(amountTwo, keyTwo, atTwo, atOne, write(one, statTwo));
    if (bothWays) fly(amountOne, keyOne, atOne, atTwo, write(two, statOne));
  };

  AnimationManager::AddAction(
      [self, one, two, transfer](PendingAction* node) {
        SwapStat* ability = self.Get();
        if (!ability) return;
        if (Card* own = ability->card(); own && FocusManager::instance)
          FocusManager::instance->FocusCards(node, own, GetSecondaryFocusCards(*ability),
                                             AnimationManager::ABILITY_FOCUS_PAUSE_DELAY(),
                                             ability->sequence.pauseBetween);
        // Queued after the focus and before the passes, all under the same node.
        AnimationManager::AddAction(transfer, node, true);
        FireStatChange(node, one);
        FireStatChange(node, two);
      },
      invoker);
}

}  // namespace korvath
