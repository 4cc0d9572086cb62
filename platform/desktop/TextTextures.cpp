/*
 * Draws a laid-out text into a single picture and keeps it under a key made from its layout, style
 * and string. Get builds the key, renders on a miss, stamps the entry with the frame and returns
 * the texture with its box in local units. The text's overall alpha stays out of the key and is
 * applied when the texture is fetched, so a fade needs no new rendering. Glyphs are cached apart
 * as white masks, shared between texts and coloured while they are blended.
 */
#include "platform/desktop/TextTextures.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/desktop/FontLibrary.h"
#include "platform/runtime/SceneObject.h"
#include "platform/ui/Text.h"

namespace korvath {

namespace {

constexpr long kUnusedFrames = 120;  // pictures and fades not drawn for this long are dropped
constexpr long kSweepEvery = 30;
constexpr size_t kKeepGlyphs = 8192;
constexpr int kMaxPixels = 4096;

// Copies raw bytes, so T must be trivially copyable and free of padding, whose stray bytes would
// make equal values differ.
template <class T>
void Append(std::string& out, const T& value) {
  char bytes[sizeof(T)];
  std::memcpy(bytes, &value, sizeof(T));
  out.append(bytes, sizeof(T));
}

void AppendColor(std::string& out, const Color& c) {
  Append(out, c.r);
  Append(out, c.g);
  Append(out, c.b);
  Append(out, c.a);
}

// Size 14 at scale 1.5 gives 21; size 2 at scale 0.2 rounds to 0 and is raised to 1.
int PixelSize(int fontSize, float scale) { return std::max(1, static_cast<int>(std::lround(fontSize * scale))); }

}  // namespace

TextTextures::TextTextures(SDL_Renderer* renderer, const FontLibrary& fonts) : renderer_(renderer), fonts_(fonts) {}

// Builds in the reused buffer key_ but returns a copy, so a later call leaves an earlier key
// unchanged.
std::string TextTextures::KeyOf(const Text& text, float scale) const {
  const TextLayout& layout = text.layout();
  Rect rect = text.gameObject().rect();
  key_.clear();
  Append(key_, layout.fontSize());
  Append(key_, PixelSize(layout.fontSize(), scale));
  Append(key_, scale);
  Append(key_, text.bold);
  Append(key_, text.richText);
  Append(key_, text.verticalOverflow);
  Append(key_, text.alignment);
  Append(key_, text.lineSpacing);
  Append(key_, rect);
  // Alphas are left to the texture's fade; the tint also colours the tagged stretches.
  AppendColor(key_, text.color.WithAlpha(1));
  AppendColor(key_, text.tint.WithAlpha(1));
  // The flag goes in first, so keys with and without the outline fields cannot be confused, and a
  // disabled outline's settings cause no new rendering.
  Append(key_, text.outline.enabled);
  if (text.outline.enabled) {
    AppendColor(key_, text.outline.color);
    Append(key_, text.outline.distance);
  }
  // When the generation changes, older keys no longer match and their pictures age out.
  Append(key_, FontMetrics::generation());
  // Last because its length varies; the fields before it need no separators.
  key_.append(text.text);
  return key_;
}

TextTextures::Picture TextTextures::Get(const Text& text, float scale, float alpha) {
  const std::string& key = KeyOf(text, scale);
  auto it = pictures_.find(key);
  if (it == pictures_.end()) it = pictures_.emplace(key, Render(text, scale)).first;
  Entry& e = it->second;
  e.lastUsed = frame_;
  return {e.picture.Texture(renderer_, Color(1, 1, 1, alpha), frame_), e.box};
}

// A glyph that cannot be rendered is stored as null, so it is not tried again until the cache is
// cleared.
const SDL_Surface* TextTextures::Glyph(uint32_t codepoint, int pixelSize, bool bold) {
  auto key = std::make_tuple(codepoint, pixelSize, bold);
  auto it = glyphs_.find(key);
  if (it != glyphs_.end()) return it->second.get();
  SurfacePtr surface;
  if (TTF_Font* font = fonts_.Get(pixelSize, bold))
    surface.reset(TTF_RenderGlyph32_Blended(font, codepoint, SDL_Color{255, 255, 255, 255}));
  return glyphs_.emplace(key, std::move(surface)).first->second.get();
}

TextTextures::Entry TextTextures::Render(const Text& text, float scale) {
  ++renders_;
  const TextLayout& layout = text.layout();
  const auto& glyphs = layout.glyphs();
  const int pixelSize = PixelSize(layout.fontSize(), scale);
  const float alpha = (text.color * text.tint).a;

  // Where each visible glyph's picture goes, in local units; its box bounds the texture.
  struct Placed {
    const SDL_Surface* mask;
    float left, top;
    Color color;
  };
  std::vector<Placed> placed;
  float minX = 0, maxX = 0, minY = 0, maxY = 0;
  for (const TextGlyph& g : glyphs) {
    if (!g.visible || g.codepoint == 0) continue;
    const SDL_Surface* mask = Glyph(g.codepoint, pixelSize, g.bold);
    if (!mask) continue;
    TTF_Font* font = fonts_.Get(pixelSize, g.bold);
    int minx = 0;
    TTF_GlyphMetrics32(font, g.codepoint, &minx, nullptr, nullptr, nullptr, nullptr);
    // A glyph reaching left of its pen position starts its picture that much earlier.
    float left = g.corners[0].x + std::min(0, minx) / scale;
    float top = g.corners[0].y;
    Color c = text.GlyphColor(g);
    // Divides out the overall alpha that Get's caller applies later: a glyph at 0.25 in a text at
    // 0.5 is drawn at 0.5, and the fade brings it back to 0.25.
    c.a = alpha > 0 ? std::clamp(c.a / alpha, 0.0f, 1.0f) : 0;
    float right = left + mask->w / scale, bottom = top - mask->h / scale;
    // The first glyph sets the bounds; starting from 0 would stretch the box to the origin.
    if (placed.empty()) {
      minX = left, maxX = right, minY = bottom, maxY = top;
    } else {
      minX = std::min(minX, left), maxX = std::max(maxX, right);
      minY = std::min(minY, bottom), maxY = std::max(maxY, top);
    }
    placed.push_back({mask, left, top, c});
  }
  // The empty entry is cached as well, so blank text is not laid out into a picture each frame.
  if (placed.empty()) return {TintedPicture(nullptr), {}, frame_};

  Vec2 outline = text.outline.enabled ? Vec2(std::abs(text.outline.distance.x), std::abs(text.outline.distance.y)) : Vec2();
  minX -= outline.x, maxX += outline.x, minY -= outline.y, maxY += outline.y;
  int width = std::clamp(static_cast<int>(std::ceil((maxX - minX) * scale)), 1, kMaxPixels);
  int height = std::clamp(static_cast<int>(std::ceil((maxY - minY) * scale)), 1, kMaxPixels);
  PixelCanvas canvas(width, height);
  auto px = [&](float x) { return static_cast<int>(std::lround((x - minX) * scale)); };
  // Local y grows upward and pixel rows downward: with maxY 10 and scale 2, y 7 lands on row 6.
  auto py = [&](float y) { return static_cast<int>(std::lround((maxY - y) * scale)); };
  if (text.outline.enabled) {
    const int ox = static_cast<int>(std::lround(outline.x * scale)), oy = static_cast<int>(std::lround(outline.y * scale));
    // All outline copies, one towards each diagonal, go down before any glyph, so no outline
    // covers a neighbouring letter.
    for (const Placed& p : placed)
      for (int sx : {-1, 1})
        for (int sy : {-1, 1}) canvas.BlendMask(*p.mask, px(p.left) + sx * ox, py(p.top) + sy * oy, text.outline.color);
  }
  for (const Placed& p : placed) canvas.BlendMask(*p.mask, px(p.left), py(p.top), p.color);

  // Only the inked pixels: the rest would cost blending for nothing.
  int left = 0, top = 0;
  SurfacePtr inked = canvas.ReleaseCropped(left, top);
  if (!inked) return {TintedPicture(nullptr), {}, frame_};
  // Turns the cropped pixels back into local units, from the bottom edge up: with maxY 10, scale
  // 2, top 4 and height 6, the bottom is 5 and the height 3. It must come before inked is moved
  // away.
  Rect box{minX + left / scale, maxY - (top + inked->h) / scale, inked->w / scale, inked->h / scale};
  return {TintedPicture(std::move(inked), true), box, frame_};
}

void TextTextures::EndFrame() {
  // Done between frames, not in Glyph, because Render holds plain pointers to these masks while it
  // places them.
  if (glyphs_.size() > kKeepGlyphs) glyphs_.clear();
  SweepPictureCache(pictures_, frame_, kSweepEvery, kUnusedFrames);
}

}  // namespace korvath
