#pragma once

#include "abilities/Ability.h"

namespace korvath {

// Blocks its targets' abilities for the round, or removes them for good.
// Its effect is still to come: for now it fires, tracks its cards and is counted like any ability.
class BlockAbility : public Ability {
 public:
  bool permanent = false;  // RemoveAbility: the abilities are removed, not only blocked

  bool IsBlockAbility() const override { return true; }
};

}  // namespace korvath
