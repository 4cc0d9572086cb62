#pragma once

#include <vector>

#include "abilities/Ability.h"

namespace korvath {

// "DoNothing": changes nothing; while it holds, its targets are highlighted beside its card
// whenever the card's other abilities are shown at work.
class DoNothing : public Ability {
 public:
  void Init() override {
    Ability::Init();
    undoable = true;
  }
  void DoAbility(PendingAction* invoker, const CardList& targetCards, AbilityTrigger firedTrigger) override;
  void UndoAbility(PendingAction* invoker, const CardList& targetCards, AbilityTrigger firedTrigger) override;

 private:
  CardList _addedConditionCards;  // added to the sibling abilities' extra cards
};

}  // namespace korvath
