#pragma once

#include "abilities/Ability.h"

namespace korvath {

// Gives its targets stat changes, damage or heals.
// Its effect is still to come: for now it fires, tracks its cards and is counted like any ability.
class GiveBuff : public Ability {};

}  // namespace korvath
