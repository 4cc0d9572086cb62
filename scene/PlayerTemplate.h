#pragma once

#include "platform/runtime/Geometry.h"

namespace korvath {

class Runtime;

// The player object the engine makes twice, built in code: a 1280×360 half of the match screen.
// Left, the side's column: the turn marker, name, gold and victory points, rival portrait (or the
// large rival card), income and resources. In the middle the district's two rows of four; right
// of it the draw pool, its four cards in a cross with their cost rows above them; the damage to
// place at war goes where the pool was. City cards wait in a holder above the screen.
class PlayerTemplate {
 public:
  static constexpr const char* NAME = "Player";
  static constexpr Vec2 SIZE{1280, 360};
  // Local positions in the player object.
  static constexpr float COLUMN_X = -548;
  static constexpr float COLUMN_WIDTH = 176;
  static constexpr Vec2 SUMMARY_POS{COLUMN_X, 118};
  static constexpr Vec2 PORTRAIT_POS{COLUMN_X, 6};
  static constexpr Vec2 RESOURCES_POS{COLUMN_X, -132};
  static constexpr Vec2 DISTRICT_POS{-206, 0};
  static constexpr Vec2 DRAW_POOL_POS{250, -15};
  static constexpr float DRAW_POOL_SCALE = 0.95f;
  static constexpr Vec2 DAMAGE_POS{230, 10};
  static constexpr Vec2 OFFSCREEN_POS{0, 400};  // above the screen; the engine mirrors it for the bottom side

  static void Register(Runtime& runtime);
};

}  // namespace korvath
