#pragma once

#include "abilities/Ability.h"

namespace korvath {

// "BlockAbility" silences its targets' abilities for the round; "RemoveAbility" takes them away.
class BlockAbility : public Ability {
 public:
  bool permanent = false;  // RemoveAbility: the abilities are removed, not only blocked; set before Init

  void Init() override;
  void DoAbility(PendingAction* invoker, const CardList& targetCards, AbilityTrigger firedTrigger) override;
  bool IsBlockAbility() const override { return true; }
};

}  // namespace korvath
