#pragma once

#include <memory>

#include "platform/ui/Color.h"

struct SDL_Surface;

namespace korvath {

struct SurfaceDeleter {
  void operator()(SDL_Surface* surface) const;
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// A transparent ARGB8888 picture painted in software with straight-alpha "over" blending; the
// desktop host composes text and procedural sprites in it before they become textures.
class PixelCanvas {
 public:
  PixelCanvas(int width, int height);  // fully transparent; no surface when SDL is out of memory

  int width() const { return width_; }
  int height() const { return height_; }
  SDL_Surface* surface() const { return surface_.get(); }
  SurfacePtr Release() { return std::move(surface_); }
  // The picture cut down to its pixels that are not fully transparent (none when all are), and
  // where that part lies in the canvas.
  SurfacePtr ReleaseCropped(int& x, int& y);

  // Lays colour over the pixel with this coverage (0..1).
  void Blend(int x, int y, const Color& color, float coverage);
  // Lays colour over the pixels a mask covers, the mask's alpha channel giving coverage; the
  // mask's upper-left corner goes to (x, y). Any 32-bit mask with an alpha channel will do.
  void BlendMask(const SDL_Surface& mask, int x, int y, const Color& color);

  // A copy of an ARGB8888 picture with every pixel multiplied by a colour (alpha too).
  static SurfacePtr Modulated(const SDL_Surface& picture, const Color& color);
  // A picture converted to ARGB8888 and resized smoothly to width × height.
  static SurfacePtr Resized(SDL_Surface& picture, int width, int height);

 private:
  SurfacePtr surface_;
  int width_, height_;
};

}  // namespace korvath
