/*
 * Paints into a 32-bit ARGB surface in software and hands the result over as an owned surface.
 * Drawing comes down to Blend, which checks bounds and mixes one pixel; BlendMask calls it for
 * each covered pixel of a mask. Releasing the whole picture leaves the canvas without a surface,
 * after which Blend does nothing. The static helpers build new surfaces and leave their input as
 * it was.
 */
#include "platform/desktop/PixelCanvas.h"

#include <SDL.h>

#include <algorithm>

namespace korvath {

void SurfaceDeleter::operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }

namespace {

// The pitch counts bytes and may exceed width times 4, so the step to the row is made before the
// cast to pixels.
uint32_t* Row(SDL_Surface* s, int y) { return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch); }

}  // namespace

PixelCanvas::PixelCanvas(int width, int height) : width_(std::max(1, width)), height_(std::max(1, height)) {
  surface_.reset(SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ARGB8888));
  if (surface_) SDL_memset(surface_->pixels, 0, static_cast<size_t>(surface_->pitch) * height_);
}

SurfacePtr PixelCanvas::ReleaseCropped(int& x, int& y) {
  // The limits start inside out, so the first visible pixel sets all four, and maxX still at -1
  // means there was none.
  int minX = width_, maxX = -1, minY = height_, maxY = -1;
  if (!surface_) return nullptr;
  for (int row = 0; row < height_; ++row) {
    const uint32_t* px = Row(surface_.get(), row);
    for (int col = 0; col < width_; ++col) {
      if ((px[col] >> 24) == 0) continue;
      minX = std::min(minX, col), maxX = std::max(maxX, col);
      minY = std::min(minY, row), maxY = std::max(maxY, row);
    }
  }
  x = minX, y = minY;
  if (maxX < 0) return nullptr;
  // Nothing to cut: the surface itself is given away without a copy. The cropped path below copies
  // instead, and the canvas keeps its picture.
  if (minX == 0 && minY == 0 && maxX == width_ - 1 && maxY == height_ - 1) return Release();
  int w = maxX - minX + 1, h = maxY - minY + 1;
  SurfacePtr out(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!out) return nullptr;
  for (int row = 0; row < h; ++row)
    SDL_memcpy(Row(out.get(), row), Row(surface_.get(), minY + row) + minX, static_cast<size_t>(w) * 4);
  return out;
}

void PixelCanvas::Blend(int x, int y, const Color& color, float coverage) {
  if (!surface_ || x < 0 || y < 0 || x >= width_ || y >= height_) return;
  float sa = std::clamp(color.a * coverage, 0.0f, 1.0f);
  if (sa <= 0) return;
  uint32_t& px = Row(surface_.get(), y)[x];
  auto byte = [](float v) { return static_cast<uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  if (sa >= 1) {  // covers what was there
    px = 255u << 24 | byte(color.r) << 16 | byte(color.g) << 8 | byte(color.b);
    return;
  }
  float da = (px >> 24) / 255.0f;
  float dr = ((px >> 16) & 0xff) / 255.0f, dg = ((px >> 8) & 0xff) / 255.0f, db = (px & 0xff) / 255.0f;
  // Colours are stored unmultiplied, so the weighted sum is divided by the resulting alpha, which
  // is above 0 because sa is. Red at 0.5 over opaque blue gives alpha 1 with red and blue 0.5,
  // stored as 128. Over an empty pixel the colour comes through unchanged.
  float oa = sa + da * (1 - sa);
  auto mix = [&](float s, float d) { return (s * sa + d * da * (1 - sa)) / oa; };
  px = byte(oa) << 24 | byte(mix(color.r, dr)) << 16 | byte(mix(color.g, dg)) << 8 | byte(mix(color.b, db));
}

void PixelCanvas::BlendMask(const SDL_Surface& mask, int x, int y, const Color& color) {
  if (!mask.format || mask.format->BytesPerPixel != 4 || mask.format->Amask == 0) return;
  const uint32_t amask = mask.format->Amask;
  const int ashift = mask.format->Ashift;
  for (int my = 0; my < mask.h; ++my) {
    int ty = y + my;
    // Rows off the canvas are skipped here; columns off it are turned away in Blend.
    if (ty < 0 || ty >= height_) continue;
    const uint32_t* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(mask.pixels) + my * mask.pitch);
    for (int mx = 0; mx < mask.w; ++mx) {
      uint32_t a = (row[mx] & amask) >> ashift;
      if (a) Blend(x + mx, ty, color, a / 255.0f);
    }
  }
}

SurfacePtr PixelCanvas::Modulated(const SDL_Surface& picture, const Color& color) {
  SurfacePtr out(SDL_CreateRGBSurfaceWithFormat(0, picture.w, picture.h, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!out) return nullptr;
  // Scaled to 256 rather than 255 so that the shift by 8 keeps a factor of 1 exact: 255 * 256 >> 8
  // is 255, where 255 * 255 >> 8 would be 254.
  auto factor = [](float v) { return static_cast<uint32_t>(std::clamp(v, 0.0f, 1.0f) * 256.0f); };
  const uint32_t fr = factor(color.r), fg = factor(color.g), fb = factor(color.b), fa = factor(color.a);
  for (int y = 0; y < picture.h; ++y) {
    // Pixels are read as ARGB8888 without a check or conversion, so the caller must pass that
    // format.
    const uint32_t* src = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(picture.pixels) + y * picture.pitch);
    uint32_t* dst = Row(out.get(), y);
    for (int x = 0; x < picture.w; ++x) {
      uint32_t p = src[x];
      dst[x] = ((p >> 24) * fa >> 8) << 24 | (((p >> 16) & 0xff) * fr >> 8) << 16 | (((p >> 8) & 0xff) * fg >> 8) << 8 |
               ((p & 0xff) * fb >> 8);
    }
  }
  return out;
}

SurfacePtr PixelCanvas::Resized(SDL_Surface& picture, int width, int height) {
  // The stretch needs both surfaces in the same format. Converting also makes a copy, so a picture
  // already at the right size can be returned as the caller's own.
  SurfacePtr argb(SDL_ConvertSurfaceFormat(&picture, SDL_PIXELFORMAT_ARGB8888, 0));
  if (!argb) return nullptr;
  if (argb->w == width && argb->h == height) return argb;
  SurfacePtr out(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!out || SDL_SoftStretchLinear(argb.get(), nullptr, out.get(), nullptr) != 0) return nullptr;
  return out;
}

}  // namespace korvath
