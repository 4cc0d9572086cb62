#pragma once

#include "abilities/Ability.h"

namespace korvath {

// Gives its targets a shield, an ability bonus, a damage magnet or unbreakable armor.
// Its effect is still to come: for now it fires, tracks its cards and is counted like any ability.
class GiveShield : public Ability {
 public:
  bool giveShield = false;
  bool giveAbilityBonus = false;
  bool giveDamageMagnet = false;
  bool giveUnbreakable = false;
};

}  // namespace korvath
