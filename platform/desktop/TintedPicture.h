#pragma once

#include <cstdint>
#include <map>

#include "platform/desktop/PixelCanvas.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace korvath {

// A picture and its textures, one per colour it is drawn in, with the colour multiplied in.
// SDL's software renderer blends modulated textures several times slower than plain ones, and
// stretched ones slower still, so pictures are made at their drawn size and in their colour.
class TintedPicture {
 public:
  // ARGB8888; a smooth picture is filtered when it is drawn at another size (text, whose
  // strokes a nearest-pixel stretch would drop).
  explicit TintedPicture(SurfacePtr picture, bool smooth = false);
  ~TintedPicture();
  TintedPicture(TintedPicture&& other) noexcept;
  TintedPicture& operator=(TintedPicture&&) = delete;
  TintedPicture(const TintedPicture&) = delete;

  int width() const;
  int height() const;
  // The texture in this colour (RGBA bytes); none only when SDL fails.
  SDL_Texture* Texture(SDL_Renderer* renderer, const Color& color, long frame);
  // Drops the textures not used since `frame`.
  void DropUnusedSince(long frame);
  bool empty() const { return variants_.empty(); }

 private:
  struct Variant {
    SDL_Texture* texture = nullptr;
    long lastUsed = 0;
  };
  SurfacePtr picture_;
  bool smooth_ = false;
  std::map<uint32_t, Variant> variants_;
};

// A cache of pictures by key, each entry with `picture` and `lastUsed`: every `sweepEvery`
// frames, entries not drawn for `unusedFrames` go and the rest drop their unused colours.
template <class Map>
void SweepPictureCache(Map& pictures, long& frame, long sweepEvery, long unusedFrames) {
  if (++frame % sweepEvery != 0) return;
  long since = frame - unusedFrames;
  for (auto it = pictures.begin(); it != pictures.end();) {
    if (it->second.lastUsed < since) {
      it = pictures.erase(it);
    } else {
      it->second.picture.DropUnusedSince(since);
      ++it;
    }
  }
}

}  // namespace korvath
