#pragma once

#include <cstdint>
#include <string>

#include "platform/runtime/Ref.h"

namespace korvath {

class Ability;

enum class StatType { ATTACK = 0, CULTURE = 1, DURABILITY = 2, DAMAGE = 3, NONE = 4 };
enum class StatChangeType { ADD = 0, MULTIPLY = 1, SET = 2, INIT = 3, DIVIDE = 4 };
enum class BonusStatType { SHIELD = 0, DAMAGE_MAGNET = 1, ABILITY_BONUS = 2 };

// One modification of one card stat; a card folds its changes in the order they were added.
struct StatChange {
  StatChangeType type = StatChangeType::ADD;
  bool permanent = false;  // survives the restoration between rounds
  int32_t value = 0;
  Ref<Ability> source;     // the ability that made the change, or none
  std::string sourceName;  // the name of the card carrying the source; empty without one
};

}  // namespace korvath
