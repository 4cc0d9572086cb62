#pragma once

#include "abilities/Ability.h"

namespace korvath {

// Holds on its targets without changing them, for the abilities that count on it.
// Its effect is still to come: for now it fires, tracks its cards and is counted like any ability.
class DoNothing : public Ability {
 public:
  void Init() override {
    Ability::Init();
    undoable = true;
  }
};

}  // namespace korvath
