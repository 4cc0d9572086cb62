#pragma once

#include "platform/desktop/PixelCanvas.h"
#include "platform/sprites/Sprite.h"

namespace korvath {

class FontLibrary;

// Draws the picture of a sprite that has no file: a framed shape (rounded tile, coin, star,
// shield, hexagon) in the key's colour with its symbol, a hollow rounded frame in the colour, a
// head-and-shoulders portrait, or, for the not-found sprite, a magenta tile with "?".
class ProceduralPicture {
 public:
  static SurfacePtr Paint(const Sprite& sprite, int width, int height, const FontLibrary& fonts);
};

}  // namespace korvath
