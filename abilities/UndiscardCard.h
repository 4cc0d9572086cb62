#pragma once

#include "abilities/Ability.h"

namespace korvath {

// Brings knocked-out targets back.
// Its effect is still to come: for now it fires, tracks its cards and is counted like any ability.
class UndiscardCard : public Ability {};

}  // namespace korvath
