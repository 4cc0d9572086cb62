#pragma once

#include "abilities/Ability.h"

namespace korvath {

// Gives its targets stat changes for as long as they qualify: they fly in when the ability
// fires and are taken back at once, as opposite temporary changes, when it stops holding.
class HasBuff : public Ability {
 public:
  void Init() override {
    Ability::Init();
    undoable = true;
  }
  void DoAbility(PendingAction* invoker, const CardList& targetCards, AbilityTrigger) override {
    AnimateAndBuffFromValue(invoker, targetCards, false, false, false);
  }
  void UndoAbility(PendingAction* invoker, const CardList& targetCards, AbilityTrigger) override {
    AnimateAndBuffFromValue(invoker, targetCards, true, false, true);
  }
};

}  // namespace korvath
