#pragma once

#include "abilities/Ability.h"

namespace korvath {

// Gives its targets lasting stat changes, damage or heals, each flying in as an icon.
class GiveBuff : public Ability {
 public:
  void DoAbility(PendingAction* invoker, const CardList& targetCards, AbilityTrigger) override {
    AnimateAndBuffFromValue(invoker, targetCards, false, true, false);
  }
};

}  // namespace korvath
