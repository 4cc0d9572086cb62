#pragma once

#include "abilities/Ability.h"

namespace korvath {

// "ModifyDamage": raises or lowers, once per target, every war damage value above 1 of the
// owner (or with enemyPlayer the opponent). A value never goes below 1.
class ModifyDamage : public Ability {
 public:
  void DoAbility(PendingAction* invoker, const CardList& targetCards, AbilityTrigger firedTrigger) override;
};

}  // namespace korvath
