#pragma once

#include "abilities/Ability.h"

namespace korvath {

// Moves gold to or from a player.
// Its effect is still to come: for now it fires, tracks its cards and is counted like any ability.
class MoveGold : public Ability {};

}  // namespace korvath
