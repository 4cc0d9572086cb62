#pragma once

#include "abilities/Ability.h"

namespace korvath {

// "MoveGold": gives or takes gold, once per target; nobody loses more gold than he has.
class MoveGold : public Ability {
 public:
  void DoAbility(PendingAction* invoker, const CardList& targetCards, AbilityTrigger) override {
    AnimateAndMoveGoldFromValue(invoker, targetCards);
  }
};

}  // namespace korvath
