#include "platform/desktop/ProceduralPicture.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "platform/desktop/FontLibrary.h"

namespace korvath {

namespace {

constexpr float kPi = 3.14159265f;
constexpr int kSamples = 3;  // per pixel side, for the edges of the shapes

// Signed distance from a rounded rectangle centred at (cx, cy); negative inside.
float RoundedRectDistance(float px, float py, float cx, float cy, float halfW, float halfH, float radius) {
  float qx = std::abs(px - cx) - (halfW - radius);
  float qy = std::abs(py - cy) - (halfH - radius);
  // Off the corners the distance is along one axis, where hypot gives that side exactly.
  float outside = qx > 0 && qy > 0 ? std::hypot(qx, qy) : std::max(std::max(qx, qy), 0.0f);
  return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

// Half the width of the run of pixels, on a row `dy` from the centre, lying a whole pixel or
// more inside the rounded rectangle (distance -1 or less); negative when the row has none.
float InnerHalfRun(float dy, float halfW, float halfH, float radius) {
  float run = -1;
  if (dy <= halfH - 1) run = halfW - radius - 1;
  if (dy <= halfH - radius - 1) run = halfW - 1;
  return run;
}

// The first and last column of a row whose pixel centres lie within `run` of the centre cx.
bool InnerColumns(float cx, float run, int& first, int& last) {
  if (run < 0) return false;
  first = static_cast<int>(std::ceil(cx - run - 0.5f));
  last = static_cast<int>(std::floor(cx + run - 0.5f));
  return first <= last;
}

void FillRoundedRect(PixelCanvas& canvas, float inset, float radius, const Color& color) {
  float cx = canvas.width() / 2.0f, cy = canvas.height() / 2.0f;
  float halfW = canvas.width() / 2.0f - inset, halfH = canvas.height() / 2.0f - inset;
  if (halfW <= 0 || halfH <= 0) return;
  radius = std::clamp(radius, 0.0f, std::min(halfW, halfH));
  for (int y = 0; y < canvas.height(); ++y) {
    int first = 0, last = -1;
    bool inner = InnerColumns(cx, InnerHalfRun(std::abs(y + 0.5f - cy), halfW, halfH, radius), first, last);
    for (int x = 0; x < canvas.width(); ++x) {
      if (inner && x >= first && x <= last) {  // wholly covered
        canvas.Blend(x, y, color, 1);
        continue;
      }
      float d = RoundedRectDistance(x + 0.5f, y + 0.5f, cx, cy, halfW, halfH, radius);
      canvas.Blend(x, y, color, std::clamp(0.5f - d, 0.0f, 1.0f));
    }
  }
}

// Only the band between the outer rounded rectangle and one inset by `band`.
void FillRoundedFrame(PixelCanvas& canvas, float band, float radius, const Color& color) {
  float cx = canvas.width() / 2.0f, cy = canvas.height() / 2.0f;
  float halfW = canvas.width() / 2.0f, halfH = canvas.height() / 2.0f;
  radius = std::clamp(radius, 0.0f, std::min(halfW, halfH));
  float innerRadius = std::max(0.0f, radius - band);
  for (int y = 0; y < canvas.height(); ++y) {
    int first = 0, last = -1;
    bool hole = InnerColumns(cx, InnerHalfRun(std::abs(y + 0.5f - cy), halfW - band, halfH - band, innerRadius), first, last);
    for (int x = 0; x < canvas.width(); ++x) {
      if (hole && x == first) {  // inside the inner edge: nothing to lay
        x = last;
        continue;
      }
      float outer = RoundedRectDistance(x + 0.5f, y + 0.5f, cx, cy, halfW, halfH, radius);
      float inner = RoundedRectDistance(x + 0.5f, y + 0.5f, cx, cy, halfW - band, halfH - band, innerRadius);
      canvas.Blend(x, y, color, std::clamp(0.5f - outer, 0.0f, 1.0f) * std::clamp(0.5f + inner, 0.0f, 1.0f));
    }
  }
}

float Luminance(const Color& c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }
Color Shade(const Color& c, float f) { return Color(c.r * f, c.g * f, c.b * f, c.a); }

// Shapes as inside tests in the picture's own square: u right and v down, both -1..1.
bool InCircle(float u, float v, float cu, float cv, float r) { return (u - cu) * (u - cu) + (v - cv) * (v - cv) <= r * r; }

bool InStar(float u, float v) {
  // Five points, the top one up; the inner corners at half the radius, so it stays fat
  // enough to carry a number.
  v -= 0.08f;
  float angle = std::atan2(u, -v);  // 0 at the top point
  float r = std::hypot(u, v);
  float sector = 2 * kPi / 5;
  float a = std::fmod(std::abs(angle) + sector / 2, sector) - sector / 2;  // from the nearest point
  float outer = 1.0f, inner = 0.52f;
  // Inside when on the centre's side of the edge from the point (0, outer) to the inner corner.
  float bx = inner * std::sin(sector / 2), by = inner * std::cos(sector / 2);
  float px = r * std::sin(std::abs(a)), py = r * std::cos(std::abs(a));
  return bx * (py - outer) - (by - outer) * px <= 0;
}

bool InShield(float u, float v) {
  constexpr float kHalf = 0.86f, kTop = -0.92f, kWaist = 0.05f;
  if (v < kTop || v > 1) return false;
  if (v <= kWaist) return std::abs(u) <= kHalf;
  float t = (v - kWaist) / (1 - kWaist);
  return std::abs(u) <= kHalf * std::pow(std::max(0.0f, 1 - t * t), 0.75f);
}

bool InHexagon(float u, float v) {
  constexpr float kH = 0.9f;
  return std::abs(v) <= kH && kH * std::abs(u) + 0.5f * std::abs(v) <= kH;
}

bool InShape(SpriteShape shape, float u, float v) {
  switch (shape) {
    case SpriteShape::Coin: return InCircle(u, v, 0, 0, 1);
    case SpriteShape::Star: return InStar(u, v);
    case SpriteShape::Shield: return InShield(u, v);
    case SpriteShape::Hexagon: return InHexagon(u, v);
    default: return std::abs(u) <= 1 && std::abs(v) <= 1;
  }
}

// Lays `color` over every pixel by how much of it `inside(u, v)` covers; `grow` > 1 shrinks the
// shape about the centre (for the fill inside a frame). The shape is tested at the pixels'
// corners first; only pixels whose corners disagree (the edge) are sampled finely.
template <typename Inside>
void FillCovered(PixelCanvas& canvas, const Color& color, float grow, Inside inside) {
  const int w = canvas.width(), h = canvas.height();
  float side = static_cast<float>(std::min(w, h));
  float ox = (w - side) / 2, oy = (h - side) / 2;
  auto test = [&](float x, float y) { return inside(((x - ox) / side * 2 - 1) * grow, ((y - oy) / side * 2 - 1) * grow); };
  std::vector<char> corners(static_cast<size_t>(w + 1) * (h + 1));
  for (int y = 0; y <= h; ++y)
    for (int x = 0; x <= w; ++x) corners[static_cast<size_t>(y) * (w + 1) + x] = test(static_cast<float>(x), static_cast<float>(y));
  auto corner = [&](int x, int y) { return corners[static_cast<size_t>(y) * (w + 1) + x]; };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      int in = corner(x, y) + corner(x + 1, y) + corner(x, y + 1) + corner(x + 1, y + 1);
      if (in == 0) continue;
      if (in == 4) {
        canvas.Blend(x, y, color, 1);
        continue;
      }
      int hits = 0;
      for (int sy = 0; sy < kSamples; ++sy)
        for (int sx = 0; sx < kSamples; ++sx) hits += test(x + (sx + 0.5f) / kSamples, y + (sy + 0.5f) / kSamples) ? 1 : 0;
      if (hits) canvas.Blend(x, y, color, static_cast<float>(hits) / (kSamples * kSamples));
    }
}

// The symbol centred on its ink, as large as `size` allows and no wider than `maxWidth`.
void DrawSymbol(PixelCanvas& canvas, const FontLibrary& fonts, char32_t symbol, int size, int maxWidth, const Color& ink) {
  TTF_Font* font = fonts.Get(std::max(1, size), true);
  if (!font) return;
  int minx = 0, maxx = 0, miny = 0, maxy = 0;
  if (TTF_GlyphMetrics32(font, symbol, &minx, &maxx, &miny, &maxy, nullptr) != 0) return;
  if (maxx - minx > maxWidth && maxx > minx) {
    font = fonts.Get(std::max(1, size * maxWidth / (maxx - minx)), true);
    if (!font || TTF_GlyphMetrics32(font, symbol, &minx, &maxx, &miny, &maxy, nullptr) != 0) return;
  }
  SurfacePtr glyph(TTF_RenderGlyph32_Blended(font, symbol, SDL_Color{255, 255, 255, 255}));
  if (!glyph) return;
  // Centre the ink, not the advance box.
  float inkX = (minx + maxx) / 2.0f;
  float inkY = TTF_FontAscent(font) - (miny + maxy) / 2.0f;
  int x = static_cast<int>(std::lround(canvas.width() / 2.0f - inkX));
  int y = static_cast<int>(std::lround(canvas.height() / 2.0f - inkY));
  canvas.BlendMask(*glyph, x, y, ink);
}

// A head and shoulders on a backdrop in the sprite's colour; the variant picks the skin, the
// hair and what the head wears.
void PaintPortrait(PixelCanvas& canvas, const Color& color, int variant) {
  static constexpr std::array<Color, 4> kSkins = {Color(0.96f, 0.8f, 0.66f), Color(0.78f, 0.58f, 0.42f),
                                                  Color(0.55f, 0.38f, 0.26f), Color(0.9f, 0.72f, 0.56f)};
  static constexpr std::array<Color, 4> kHair = {Color(0.22f, 0.14f, 0.08f), Color(0.1f, 0.08f, 0.07f),
                                                 Color(0.62f, 0.42f, 0.2f), Color(0.7f, 0.7f, 0.72f)};
  const Color skin = kSkins[variant % kSkins.size()];
  const Color hair = kHair[(variant / 2) % kHair.size()];
  const Color cloth = Shade(color, 0.75f);
  const Color gold(0.95f, 0.78f, 0.25f), steel(0.68f, 0.7f, 0.74f);
  float side = static_cast<float>(std::min(canvas.width(), canvas.height()));
  FillRoundedRect(canvas, 0, side * 0.14f, Shade(color, 0.45f));
  FillRoundedRect(canvas, side * 0.05f, side * 0.1f, Shade(color, 1.1f));
  const int headgear = variant % 4;
  const float hx = 0, hy = -0.08f, hr = 0.34f;
  if (headgear == 2)  // a hood around the face
    FillCovered(canvas, Shade(cloth, 0.8f), 1, [&](float u, float v) { return InCircle(u, v, hx, hy + 0.02f, hr * 1.45f) && v < 0.5f; });
  if (headgear == 3)  // long hair behind the head
    FillCovered(canvas, hair, 1, [&](float u, float v) { return InCircle(u, v, hx, hy, hr * 1.2f) && v < hy + 0.45f; });
  // Shoulders, a collar, the head.
  FillCovered(canvas, cloth, 1, [](float u, float v) { return InCircle(u * 0.95f, v, 0, 1.08f, 0.78f) && v <= 0.95f; });
  FillCovered(canvas, Shade(cloth, 1.35f), 1, [](float u, float v) { return std::abs(u) < 0.12f + (v - 0.3f) * 0.35f && v > 0.3f && v < 0.95f && InCircle(u * 0.95f, v, 0, 1.08f, 0.78f); });
  FillCovered(canvas, skin, 1, [](float u, float v) { return std::abs(u) < 0.13f && v > 0.1f && v < 0.42f; });
  FillCovered(canvas, skin, 1, [&](float u, float v) { return InCircle(u * 1.08f, v, hx, hy, hr); });
  // Eyes.
  FillCovered(canvas, Color(0.12f, 0.1f, 0.1f), 1, [&](float u, float v) {
    return InCircle(u, v, -0.12f, hy - 0.02f, 0.045f) || InCircle(u, v, 0.12f, hy - 0.02f, 0.045f);
  });
  switch (headgear) {
    case 0:  // a crown over short hair
      FillCovered(canvas, hair, 1, [&](float u, float v) { return InCircle(u * 1.08f, v, hx, hy, hr) && v < hy - hr * 0.45f; });
      FillCovered(canvas, gold, 1, [&](float u, float v) {
        float base = hy - hr * 0.55f, top = hy - hr * 1.45f;
        if (std::abs(u) > 0.32f || v > base || v < top) return false;
        float phase = std::abs(std::fmod((u + 0.32f) / 0.32f, 1.0f) - 0.5f) * 2;  // three points
        return v > base - (base - top) * (0.45f + 0.55f * (1 - phase));
      });
      break;
    case 1:  // a helmet with a nose guard
      FillCovered(canvas, steel, 1, [&](float u, float v) {
        return (InCircle(u, v, hx, hy + 0.02f, hr * 1.12f) && v < hy - hr * 0.2f) || (std::abs(u) < 0.04f && v < hy + 0.12f && v > hy - hr);
      });
      break;
    case 2:  // hair under the hood
      FillCovered(canvas, hair, 1, [&](float u, float v) { return InCircle(u * 1.08f, v, hx, hy, hr) && v < hy - hr * 0.5f; });
      break;
    default:  // the fringe of the long hair
      FillCovered(canvas, hair, 1, [&](float u, float v) { return InCircle(u * 1.08f, v, hx, hy - 0.04f, hr) && v < hy - hr * 0.35f; });
      break;
  }
}

}  // namespace

SurfacePtr ProceduralPicture::Paint(const Sprite& sprite, int width, int height, const FontLibrary& fonts) {
  PixelCanvas canvas(width, height);
  bool found = sprite.found();
  Color fill = found ? sprite.color.WithAlpha(1) : Color(0.85f, 0.15f, 0.6f);
  Color frame = Shade(fill, 0.45f);
  float side = static_cast<float>(std::min(canvas.width(), canvas.height()));
  float frameWidth = std::max(1.0f, side / 14);
  float radius = side * 0.18f;
  if (found && sprite.hollow) {
    FillRoundedFrame(canvas, std::max(2.0f, side / 12), radius, fill);
    return canvas.Release();
  }
  SpriteShape shape = found ? sprite.shape : SpriteShape::Tile;
  if (shape == SpriteShape::Portrait) {
    PaintPortrait(canvas, fill, sprite.variant);
    return canvas.Release();
  }
  if (shape == SpriteShape::Tile) {
    FillRoundedRect(canvas, 0, radius, frame);
    FillRoundedRect(canvas, frameWidth, radius - frameWidth, fill);
  } else {
    float grow = 1 + 2 * frameWidth / side;
    FillCovered(canvas, frame, 1, [shape](float u, float v) { return InShape(shape, u, v); });
    FillCovered(canvas, fill, grow, [shape](float u, float v) { return InShape(shape, u, v); });
    if (shape == SpriteShape::Coin)  // the raised rim of a coin
      FillCovered(canvas, Shade(fill, 0.8f), 1, [](float u, float v) {
        float r = std::hypot(u, v);
        return r > 0.7f && r < 0.78f;
      });
  }

  char32_t letter = found ? sprite.letter : U'?';
  if (letter <= U' ') return canvas.Release();
  if (found && sprite.watermark) {
    DrawSymbol(canvas, fonts, letter, static_cast<int>(side * 0.62f), static_cast<int>(canvas.width() * 0.7f), Shade(fill, 0.68f));
    return canvas.Release();
  }
  Color ink = Luminance(fill) > 0.55f ? Color(0.08f, 0.08f, 0.1f) : Color(1, 1, 1);
  DrawSymbol(canvas, fonts, letter, static_cast<int>(side * 0.6f), static_cast<int>(canvas.width() * 0.72f), ink);
  return canvas.Release();
}

}  // namespace korvath
