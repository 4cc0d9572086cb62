#pragma once

#include <SDL_render.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace korvath {

// One call to SDL's renderer, in window pixels, with the clip it is made under.
struct DrawOp {
  enum class Kind : uint8_t { Fill, Copy, CopyFlipped, Geometry };
  Kind kind = Kind::Fill;
  SDL_Color color{};               // fills and plain geometry
  SDL_Texture* texture = nullptr;  // copies; geometry when textured
  SDL_Rect src{};                  // copies: texture pixels
  SDL_Rect dst{};                  // fills and copies
  SDL_RendererFlip flip = SDL_FLIP_NONE;
  SDL_Vertex vertices[4]{};  // geometry: two triangles, 0-1-2 and 0-2-3
  SDL_Rect clip{};
  SDL_Rect bounds{};  // every pixel it may touch, within the clip

  // Cut by a clip it shows the same pixels as drawn whole: fills and unscaled copies. The
  // software renderer samples stretched, flipped and triangle pictures from the clipped rect.
  bool cuttable() const;
  // An opaque fill hiding everything under `area`.
  bool Hides(const SDL_Rect& area) const;
  bool operator==(const DrawOp& other) const;
  uint64_t Hash() const;
};

// Where two frames' lists of calls may paint different pixels: a few disjoint rects, so that
// drawing the new list again within each of them over the old picture gives the new picture.
// A pixel lies outside them only when the same calls, in the same order, cover it in both frames.
// Textures are told apart by address, which holds while those of the older frame still live.
class FrameDamage {
 public:
  // The rects over the window (the whole window when most of it changed).
  const std::vector<SDL_Rect>& Find(const std::vector<DrawOp>& before, const std::vector<DrawOp>& now,
                                    const SDL_Rect& window);

 private:
  void Add(const SDL_Rect& rect);  // the parts of it not held yet, as rects of their own
  void Absorb(SDL_Rect rect);      // grown into one rect with all it meets
  void Cap();                      // joins rects down to a few
  // Rects grown until no call that must be drawn whole is cut by one.
  void KeepWhole(const std::vector<DrawOp>& now);

  std::vector<SDL_Rect> rects_;  // disjoint
  std::vector<SDL_Rect> pieces_;
  std::vector<std::pair<uint64_t, uint32_t>> index_;  // the older calls by hash, then order
  std::vector<char> matched_;
};

}  // namespace korvath
