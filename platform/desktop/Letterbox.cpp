/*
 * Centres the largest 16:9 viewport in a window and converts points both ways, flipping y.
 */
#include "platform/desktop/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace korvath {

Letterbox Letterbox::Fit(int windowWidth, int windowHeight) {
  Letterbox box;
  // An empty window keeps the default box, whose scale of 1 keeps the division in
  // WindowToReference valid.
  if (windowWidth <= 0 || windowHeight <= 0) return box;
  // The tighter axis decides: 1000×720 gives min(0.78125, 1), so the height is 562.5, rounded to
  // 563, and y is 78.
  box.scale = std::min(static_cast<float>(windowWidth) / kReferenceWidth,
                       static_cast<float>(windowHeight) / kReferenceHeight);
  box.width = std::max(1, static_cast<int>(std::lround(kReferenceWidth * box.scale)));
  box.height = std::max(1, static_cast<int>(std::lround(kReferenceHeight * box.scale)));
  box.width = std::min(box.width, windowWidth);
  box.height = std::min(box.height, windowHeight);
  box.x = (windowWidth - box.width) / 2;
  box.y = (windowHeight - box.height) / 2;
  return box;
}

Vec2 Letterbox::WindowToReference(float windowX, float windowY) const {
  return {(windowX - x) / scale, kReferenceHeight - (windowY - y) / scale};
}

Vec2 Letterbox::ReferenceToWindow(Vec2 reference) const {
  return {x + reference.x * scale, y + (kReferenceHeight - reference.y) * scale};
}

}  // namespace korvath
