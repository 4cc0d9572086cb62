#pragma once

#include "abilities/Ability.h"

namespace korvath {

// Turns its targets into ruins.
// Its effect is still to come: for now it fires, tracks its cards and is counted like any ability.
class DestroyCard : public Ability {};

}  // namespace korvath
