/*
 * Sends an icon to each target and adds the bonus marker when it lands. Init narrows the targets
 * or marks the ability's own card, and DoAbility turns the flag that is set into one sprite key,
 * marker and optional amount shared by the flights. Each target has its own queued action, and
 * both the flight and the landing look the card up again before touching it.
 */
#include "abilities/GiveShield.h"

#include <optional>
#include <string>

#include "cards/Card.h"
#include "engine/AnimationManager.h"
#include "platform/runtime/SceneObject.h"

namespace korvath {

void GiveShield::Init() {
  Ability::Init();
  if (giveShield) {
    target.unshielded = true;  // a card holds one shield
  } else if (giveUnbreakable) {
    if (Card* own = card()) own->unbreakable = true;  // whatever the trigger: from the card's creation
  }
}

void GiveShield::DoAbility(PendingAction* invoker, const CardList& targetCards, AbilityTrigger) {
  std::string spriteKey;
  std::optional<int> amount;
  std::optional<BonusStatType> marker;
  // With only giveUnbreakable set, no branch applies: key, amount and marker stay empty, so the
  // landing adds nothing and just refreshes the card.
  if (giveShield) {
    spriteKey = "shield";
    marker = BonusStatType::SHIELD;
  } else if (giveDamageMagnet) {
    spriteKey = "damageMagnet";
    marker = BonusStatType::DAMAGE_MAGNET;
  } else if (giveAbilityBonus) {
    spriteKey = "abilityBonus";
    // Only the ability bonus carries a number; shield and magnet leave amount unset.
    amount = value.damage;
    marker = BonusStatType::ABILITY_BONUS;
  }
  int totalAnimations = static_cast<int>(targetCards.size());
  Ref<Ability> self(this);
  for (const Ref<Card>& targetRef : targetCards) {
    AnimationManager::AddAction(
        [=](PendingAction* node) {
          Card* targetCard = targetRef.Get();
          if (!self || !targetCard) return;
          // An unbreakable card wears no marker: its icon has no picture and flies to the origin.
          Vec2 end;
          if (marker)
            end = targetCard->bonusStatsGrid ? targetCard->bonusStatsGrid->position() : targetCard->gameObject().position();
          GainFunction land = [targetRef, marker, amount](PendingAction* landed, int) {
            Card* hit = targetRef.Get();
            if (!hit) return;
            if (marker) hit->AddBonusStat(landed, *marker, amount);
            hit->RefreshUI(landed);
          };
          AnimateStatAndCallback(node, self.Get(), amount, spriteKey, targetCard, end, land, false, false, true, "",
                                 StatSize::SIZE_FLYING, totalAnimations);
        },
        invoker);
  }
}

}  // namespace korvath
