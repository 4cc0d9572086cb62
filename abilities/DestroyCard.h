#pragma once

#include "abilities/Ability.h"

namespace korvath {

// "Destroy": turns each target into ruins; a placed, shielded target only loses its shield.
// The cycle refuses it while its owner has the noRuins property.
class DestroyCard : public Ability {
 public:
  void DoAbility(PendingAction* invoker, const CardList& targetCards, AbilityTrigger firedTrigger) override;
};

}  // namespace korvath
