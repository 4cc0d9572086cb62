#pragma once

#include "platform/runtime/Geometry.h"

namespace korvath {

class Runtime;

// The player object the engine makes twice, built in code: a 1280×360 half of the match screen
// with the side's summary (name, gold, victory points), rival portrait, resources, district,
// draw pool with its cost grids, damage area and off-screen card holder.
class PlayerTemplate {
 public:
  static constexpr const char* NAME = "Player";
  static constexpr Vec2 SIZE{1280, 360};
  // Local positions in the player object.
  static constexpr Vec2 SUMMARY_POS{-545, 110};
  static constexpr Vec2 PORTRAIT_POS{-545, 20};
  static constexpr Vec2 RESOURCES_POS{-545, -125};
  static constexpr Vec2 DISTRICT_POS{-160, 0};
  static constexpr Vec2 DRAW_POOL_POS{340, 0};
  static constexpr float DRAW_POOL_SCALE = 0.85f;
  static constexpr Vec2 OFFSCREEN_POS{0, 400};  // above the screen; the engine mirrors it for the bottom side

  static void Register(Runtime& runtime);
};

}  // namespace korvath
