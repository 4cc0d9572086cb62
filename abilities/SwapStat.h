#pragma once

#include "abilities/Ability.h"

namespace korvath {

// Swaps stats between cards.
// Its effect is still to come: for now it fires, tracks its cards and is counted like any ability.
class SwapStat : public Ability {};

}  // namespace korvath
