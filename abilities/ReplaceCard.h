#pragma once

#include "abilities/Ability.h"

namespace korvath {

// Replaces its targets by other cards.
// Its effect is still to come: for now it fires, tracks its cards and is counted like any ability.
class ReplaceCard : public Ability {};

}  // namespace korvath
