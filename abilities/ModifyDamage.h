#pragma once

#include "abilities/Ability.h"

namespace korvath {

// Changes the damage values of a war.
// Its effect is still to come: for now it fires, tracks its cards and is counted like any ability.
class ModifyDamage : public Ability {};

}  // namespace korvath
