#pragma once

#include "abilities/Ability.h"

namespace korvath {

// "Undiscard": revives knocked-out targets, which then count as placed again.
class UndiscardCard : public Ability {
 public:
  void DoAbility(PendingAction* invoker, const CardList& targetCards, AbilityTrigger firedTrigger) override;
};

}  // namespace korvath
