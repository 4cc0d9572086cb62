#pragma once

#include "abilities/Ability.h"

namespace korvath {

// Gives its targets stat changes for as long as they qualify.
// Its effect is still to come: for now it fires, tracks its cards and is counted like any ability.
class HasBuff : public Ability {
 public:
  void Init() override {
    Ability::Init();
    undoable = true;
  }
};

}  // namespace korvath
