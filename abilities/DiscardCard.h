#pragma once

#include "abilities/Ability.h"

namespace korvath {

// Knocks its targets out.
// Its effect is still to come: for now it fires, tracks its cards and is counted like any ability.
class DiscardCard : public Ability {};

}  // namespace korvath
