#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>

#include "platform/desktop/TintedPicture.h"
#include "platform/runtime/Geometry.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace korvath {

class FontLibrary;
class Text;

// Rendered labels, keyed by what they show (content, layout settings, rect, colours, outline,
// pixel scale), so an unchanged label is rendered once and then only drawn. The label's own
// alpha is left out of the key: a fade only makes a fainter texture of the same picture.
class TextTextures {
 public:
  TextTextures(SDL_Renderer* renderer, const FontLibrary& fonts);
  TextTextures(const TextTextures&) = delete;
  TextTextures& operator=(const TextTextures&) = delete;

  struct Picture {
    SDL_Texture* texture = nullptr;  // none when there is nothing to draw
    Rect box;                        // where it goes, in the Text's local space
  };
  // The label drawn at `scale` window pixels per canvas unit, its glyphs at `alpha` (the
  // label's own alpha times that of the alpha groups above).
  Picture Get(const Text& text, float scale, float alpha);
  // Once a frame: ages the cache.
  void EndFrame();

  int renderCount() const { return renders_; }  // pictures rendered so far (cache misses)

 private:
  struct Entry {
    TintedPicture picture;
    Rect box;
    long lastUsed = 0;
  };
  std::string KeyOf(const Text& text, float scale) const;
  Entry Render(const Text& text, float scale);
  const SDL_Surface* Glyph(uint32_t codepoint, int pixelSize, bool bold);

  SDL_Renderer* renderer_;
  const FontLibrary& fonts_;
  std::unordered_map<std::string, Entry> pictures_;
  std::map<std::tuple<uint32_t, int, bool>, SurfacePtr> glyphs_;  // white glyphs, null when missing
  mutable std::string key_;  // reused buffer
  long frame_ = 0;
  int renders_ = 0;
};

}  // namespace korvath
