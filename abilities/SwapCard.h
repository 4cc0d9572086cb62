#pragma once

#include "abilities/Ability.h"

namespace korvath {

// Swaps the places of two cards.
// Its effect is still to come: for now it fires, tracks its cards and is counted like any ability.
class SwapCard : public Ability {};

}  // namespace korvath
