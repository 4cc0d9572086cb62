#pragma once

#include <SDL_rect.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/desktop/DrawOps.h"
#include "platform/desktop/Letterbox.h"
#include "platform/desktop/SpriteTextures.h"
#include "platform/desktop/TextTextures.h"
#include "platform/ui/CanvasDrawList.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace korvath {

class FontLibrary;
class InputField;
class Runtime;
class SpriteRegistry;

// Draws the canvases of a runtime with SDL's renderer, scaled from the 1280×720 reference into
// the letterbox: images (sprites tinted and faded, or plain rects), texts, particles and the
// caret of the focused input field. The picture is kept in a texture of the window's size, and
// each frame paints again only where its calls differ from the last frame's, then copies it out.
class CanvasRenderer {
 public:
  CanvasRenderer(SDL_Renderer* renderer, const FontLibrary& fonts, const SpriteRegistry& sprites);
  ~CanvasRenderer();
  CanvasRenderer(const CanvasRenderer&) = delete;
  CanvasRenderer& operator=(const CanvasRenderer&) = delete;

  // Builds this frame's draw list; true when the picture would differ from the one drawn last
  // (something moved, changed or animates), so an idle window need not draw at all.
  bool Prepare(Runtime& runtime);
  // Draws this frame's list (building it first unless Prepare did) over the whole output of the
  // current render target, the bars around the letterbox black.
  void Draw(Runtime& runtime, const Letterbox& box);
  // The kept picture is lost (the renderer's targets were reset): the next Draw paints it all.
  void Invalidate() { whole_ = true; }
  // Once a frame after drawing: ages the texture caches.
  void EndFrame();

  TextTextures& texts() { return texts_; }

 private:
  struct Quad {
    Vec2 p[4];  // window pixels: lower-left, upper-left, upper-right, lower-right
    bool axisAligned = true;
    SDL_Rect snapped{};  // axis-aligned: the whole pixels it covers; else only its side lengths
  };
  Quad ToWindow(const Affine2& localToScreen, const Rect& local) const;
  void Fill(const Quad& quad, const Color& color);
  // Part of a texture (fractions from its upper-left corner) over the same part of the quad.
  void Copy(const Quad& quad, SDL_Texture* texture, const Rect& part);
  void SetClip(bool clipped, const Rect& clip);
  void Add(DrawOp op);
  // The kept picture at the output's size; none when the renderer cannot draw into textures.
  SDL_Texture* Picture(int width, int height);
  // This frame's calls that reach `area`, clipped to it, from the last opaque fill hiding all of it.
  void Paint(const SDL_Rect& area);
  void Run(const DrawOp& op);
  void DrawImage(const DrawItem& item);
  void DrawText(const DrawItem& item);
  void DrawParticles(const DrawItem& item);
  void DrawCaret(const DrawItem& item, const InputField& field);
  // What the list shows, as one number; particles in flight or a blinking caret change it.
  uint64_t Signature(Runtime& runtime, bool& animating) const;

  SDL_Renderer* renderer_;
  SpriteTextures sprites_;
  TextTextures texts_;
  CanvasDrawList list_;
  bool prepared_ = false;      // list_ is this frame's
  uint64_t signature_ = 0;     // of the list prepared last
  uint64_t drawnSignature_ = 0;  // of the list drawn last
  bool drawnOnce_ = false;
  Letterbox box_;
  SDL_Rect window_{};
  SDL_Rect clip_{};
  std::vector<DrawOp> ops_;       // this frame's calls
  std::vector<DrawOp> drawnOps_;  // those of the picture kept
  FrameDamage damage_;
  SDL_Texture* picture_ = nullptr;
  int pictureWidth_ = 0, pictureHeight_ = 0;
  bool whole_ = true;  // the kept picture is not that of drawnOps_
};

}  // namespace korvath
