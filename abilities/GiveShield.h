#pragma once

#include "abilities/Ability.h"

namespace korvath {

// Puts a bonus marker on each target (a shield that absorbs a fatal hit, a damage magnet that
// draws damage, an ability bonus that adds to its card's next damage), or makes its own card
// unbreakable from the start. The factory sets exactly one flag, before Init.
class GiveShield : public Ability {
 public:
  bool giveShield = false;
  bool giveDamageMagnet = false;
  bool giveAbilityBonus = false;
  bool giveUnbreakable = false;

  void Init() override;
  void DoAbility(PendingAction* invoker, const CardList& targetCards, AbilityTrigger firedTrigger) override;
};

}  // namespace korvath
