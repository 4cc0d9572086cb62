#pragma once

#include "abilities/Ability.h"

namespace korvath {

// Yields income and resources for as long as its card qualifies.
// Its effect is still to come: for now it fires, tracks its cards and is counted like any ability.
class Generator : public Ability {
 public:
  void Init() override {
    Ability::Init();
    undoable = true;
  }
};

}  // namespace korvath
