#include "platform/desktop/ProceduralPicture.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "platform/desktop/FontLibrary.h"

namespace korvath {

namespace {

// Signed distance from a rounded rectangle centred at (cx, cy); negative inside.
float RoundedRectDistance(float px, float py, float cx, float cy, float halfW, float halfH, float radius) {
  float qx = std::abs(px - cx) - (halfW - radius);
  float qy = std::abs(py - cy) - (halfH - radius);
  float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
  return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

void FillRoundedRect(PixelCanvas& canvas, float inset, float radius, const Color& color) {
  float cx = canvas.width() / 2.0f, cy = canvas.height() / 2.0f;
  float halfW = canvas.width() / 2.0f - inset, halfH = canvas.height() / 2.0f - inset;
  if (halfW <= 0 || halfH <= 0) return;
  radius = std::clamp(radius, 0.0f, std::min(halfW, halfH));
  for (int y = 0; y < canvas.height(); ++y)
    for (int x = 0; x < canvas.width(); ++x) {
      float d = RoundedRectDistance(x + 0.5f, y + 0.5f, cx, cy, halfW, halfH, radius);
      canvas.Blend(x, y, color, std::clamp(0.5f - d, 0.0f, 1.0f));
    }
}

// Only the band between the outer rounded rectangle and one inset by `band`.
void FillRoundedFrame(PixelCanvas& canvas, float band, float radius, const Color& color) {
  float cx = canvas.width() / 2.0f, cy = canvas.height() / 2.0f;
  float halfW = canvas.width() / 2.0f, halfH = canvas.height() / 2.0f;
  radius = std::clamp(radius, 0.0f, std::min(halfW, halfH));
  float innerRadius = std::max(0.0f, radius - band);
  for (int y = 0; y < canvas.height(); ++y)
    for (int x = 0; x < canvas.width(); ++x) {
      float outer = RoundedRectDistance(x + 0.5f, y + 0.5f, cx, cy, halfW, halfH, radius);
      float inner = RoundedRectDistance(x + 0.5f, y + 0.5f, cx, cy, halfW - band, halfH - band, innerRadius);
      canvas.Blend(x, y, color, std::clamp(0.5f - outer, 0.0f, 1.0f) * std::clamp(0.5f + inner, 0.0f, 1.0f));
    }
}

float Luminance(const Color& c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

}  // namespace

SurfacePtr ProceduralPicture::Paint(const Sprite& sprite, int width, int height, const FontLibrary& fonts) {
  PixelCanvas canvas(width, height);
  bool found = sprite.found();
  Color fill = found ? sprite.color.WithAlpha(1) : Color(0.85f, 0.15f, 0.6f);
  Color frame(fill.r * 0.45f, fill.g * 0.45f, fill.b * 0.45f);
  float side = static_cast<float>(std::min(canvas.width(), canvas.height()));
  float frameWidth = std::max(1.0f, side / 14);
  float radius = side * 0.18f;
  if (found && sprite.hollow) {
    FillRoundedFrame(canvas, std::max(2.0f, side / 12), radius, fill);
    return canvas.Release();
  }
  FillRoundedRect(canvas, 0, radius, frame);
  FillRoundedRect(canvas, frameWidth, radius - frameWidth, fill);

  char letter = found ? sprite.letter : '?';
  TTF_Font* font = fonts.Get(std::max(1, static_cast<int>(side * 0.6f)), true);
  if (font && letter > ' ') {
    SurfacePtr glyph(TTF_RenderGlyph32_Blended(font, static_cast<unsigned char>(letter), SDL_Color{255, 255, 255, 255}));
    int minx = 0, maxx = 0, miny = 0, maxy = 0;
    if (glyph && TTF_GlyphMetrics32(font, static_cast<unsigned char>(letter), &minx, &maxx, &miny, &maxy, nullptr) == 0) {
      // Centre the ink, not the advance box.
      float inkX = (minx + maxx) / 2.0f;
      float inkY = TTF_FontAscent(font) - (miny + maxy) / 2.0f;
      int x = static_cast<int>(std::lround(canvas.width() / 2.0f - inkX));
      int y = static_cast<int>(std::lround(canvas.height() / 2.0f - inkY));
      Color ink = Luminance(fill) > 0.55f ? Color(0.08f, 0.08f, 0.1f) : Color(1, 1, 1);
      canvas.BlendMask(*glyph, x, y, ink);
    }
  }
  return canvas.Release();
}

}  // namespace korvath
