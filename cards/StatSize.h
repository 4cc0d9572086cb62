#pragma once

#include "platform/runtime/Geometry.h"

namespace korvath {

// Sizes of stat widgets; values 1 and 3 are not used.
enum class StatSize {
  SIZE_CARD_STAT = 0,
  SIZE_FLYING = 2,
  SIZE_SCORING_VP = 4,
  SIZE_SKILL_TEXT_ICON = 5,
  SIZE_LARGE = 6,
  SIZE_CARD_COST = 7,
  SIZE_LEVEL = 8,
  SIZE_LEVEL_MEDIUM = 9,
  SIZE_CARD_SCIENCE = 10,
  SIZE_EXTRALARGE = 11,
  SIZE_LARGEPLUS = 12,
};

// One row of the size table: width and height, and the font size of the number.
struct StatSizeData {
  Vec2 size;
  int fontSize = 0;

  StatSizeData() = default;
  StatSizeData(int width, int height, int font)
      : size(static_cast<float>(width), static_cast<float>(height)), fontSize(font) {}
};

}  // namespace korvath
