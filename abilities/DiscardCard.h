#pragma once

#include "abilities/Ability.h"

namespace korvath {

// "Discard": knocks each target out before resolution; a shielded target only loses its shield.
class DiscardCard : public Ability {
 public:
  void DoAbility(PendingAction* invoker, const CardList& targetCards, AbilityTrigger firedTrigger) override;
};

}  // namespace korvath
