#pragma once

#include "platform/runtime/Geometry.h"

namespace korvath {

// Fits the 1280×720 reference screen into a window of any size, keeping 16:9 with bars.
// Window pixels have y growing downwards; reference (canvas) coordinates have y growing upwards.
struct Letterbox {
  static constexpr int kReferenceWidth = 1280;
  static constexpr int kReferenceHeight = 720;

  int x = 0, y = 0, width = kReferenceWidth, height = kReferenceHeight;  // viewport in window pixels
  float scale = 1;  // window pixels per reference pixel

  static Letterbox Fit(int windowWidth, int windowHeight);

  // A point of the window to reference coordinates (may lie outside 0..1280 × 0..720 on the bars).
  Vec2 WindowToReference(float windowX, float windowY) const;
  Vec2 ReferenceToWindow(Vec2 reference) const;
};

}  // namespace korvath
