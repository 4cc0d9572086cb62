#pragma once

#include "abilities/Ability.h"

namespace korvath {

// Sets a rule property of a player for as long as it holds.
// Its effect is still to come: for now it fires, tracks its cards and is counted like any ability.
class SetPlayerProperty : public Ability {
 public:
  void Init() override {
    Ability::Init();
    undoable = true;
  }
};

}  // namespace korvath
