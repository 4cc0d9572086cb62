#pragma once

#include <string>

#include "platform/ui/Color.h"

namespace korvath {

// The game's colour codes. There are no members 6, 7, 8 and 12.
enum class ColorEnum {
  None = 0,
  Durability = 1,
  Attack = 2,
  Culture = 3,
  Gold = 4,
  EnemyResource = 5,
  White = 9,
  Black = 10,
  LightGrey = 11,
  Damage = 13,
  Focus = 14,
  SecondaryFocus = 15,
  LightBlue = 16,
  Debuff = 17,
  Buff = 18,
  RivalCard = 19,
  ExtraCost = 20,
};

// Turns colour codes and card types into colours (alpha always full).
class ColorEnumHelper {
 public:
  static Color ColorEnumToColor(ColorEnum colorEnum);
  static Color TypeToColor(const std::string& type);
};

}  // namespace korvath
