#pragma once

#include "abilities/Ability.h"

namespace korvath {

// Makes its own card and its first target change places and owners. Everything continuous that
// involves either card is taken back before they move, and the move is announced after, so the
// effects that hold in the new places apply again.
class SwapCard : public Ability {
 public:
  void Init() override;
  void DoAbility(PendingAction* invoker, const CardList& targetCards, AbilityTrigger firedTrigger) override;
};

}  // namespace korvath
