/*
 * Draws the scene's canvases by first recording draw operations in window pixels and then painting
 * only what changed. Prepare builds the draw list and compares a hash of it with the last drawn
 * one, so that a caller can skip an unchanged frame. Draw turns each item into operations through
 * ToWindow, Fill and Copy, and Add clips them and drops those out of reach. The operations are
 * compared with the previous frame's, the damaged areas are repainted in a kept picture, and that
 * picture is copied to the render target. Order matters throughout: later operations lie on top of
 * earlier ones.
 */
#include "platform/desktop/CanvasRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "platform/runtime/Runtime.h"
#include "platform/runtime/SceneObject.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/ParticleEffect.h"
#include "platform/ui/Text.h"

namespace korvath {

namespace {

// In window pixels: sides that lean less than this count as straight and take the plain rectangle
// path.
constexpr float kAxisEpsilon = 0.01f;
// DrawCaret passes it through the item's transform, so the caret scales with its text.
constexpr float kCaretWidth = 2;  // canvas units
// Text under shrunk objects is rendered at the size it shows, in steps of this much scale.
constexpr float kTextScaleStep = 0.05f;
// Text shrunk further than this is rendered at a quarter of its size and squeezed the rest of the
// way.
constexpr float kSmallestTextScale = 0.25f;
// Pictures under scaled objects are made at the scale rounded to a step and stretched the rest
// of the way: a card growing or shrinking over a few frames paints a few pictures, not one a
// frame. Enlargements only last for a pop or a landing, so their steps are coarser.
constexpr float kShrinkStep = 0.05f;
constexpr float kGrowStep = 0.25f;

// The scale of a picture's own size to paint it at, or 1 for its drawn size.
float PictureScale(const Affine2& localToScreen) {
  // The larger axis decides, so an unevenly scaled picture has enough detail for it. A scale of
  // 0.52 gives 0.5 in shrink steps, and 1.3 gives 1.25 in grow steps. The lower bound keeps a tiny
  // scale such as 0.01 from rounding to 0.
  Vec2 scale = localToScreen.Scale();
  float s = std::max(scale.x, scale.y);
  if (std::abs(s - 1) < 0.01f) return 1;
  float step = s < 1 ? kShrinkStep : kGrowStep;
  return std::max(kShrinkStep, std::round(s / step) * step);
}

// Clamping comes first, since a color component above 1 would otherwise wrap around in the cast.
Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

int Round(float v) { return static_cast<int>(std::lround(v)); }

}  // namespace

CanvasRenderer::CanvasRenderer(SDL_Renderer* renderer, const FontLibrary& fonts, const SpriteRegistry& sprites)
    : renderer_(renderer), sprites_(renderer, sprites, fonts), texts_(renderer, fonts) {}

// The corners run lower left, upper left, upper right, lower right in local space, where y points
// up; window y points down. Copy and its flip tests depend on this order. A quarter turn does not
// count as axis-aligned, but a mirrored or half-turned rectangle does.
CanvasRenderer::Quad CanvasRenderer::ToWindow(const Affine2& localToScreen, const Rect& local) const {
  const Vec2 corners[4] = {{local.x, local.y},
                           {local.x, local.y + local.height},
                           {local.x + local.width, local.y + local.height},
                           {local.x + local.width, local.y}};
  Quad quad;
  for (int i = 0; i < 4; ++i) quad.p[i] = box_.ReferenceToWindow(localToScreen.Apply(corners[i]));
  quad.axisAligned = std::abs(quad.p[0].x - quad.p[1].x) < kAxisEpsilon && std::abs(quad.p[1].y - quad.p[2].y) < kAxisEpsilon;
  float x0 = std::min(quad.p[0].x, quad.p[2].x), x1 = std::max(quad.p[0].x, quad.p[2].x);
  float y0 = std::min(quad.p[0].y, quad.p[1].y), y1 = std::max(quad.p[0].y, quad.p[1].y);
  if (quad.axisAligned) {
    // The edges are rounded, not the width, so neighbours sharing an edge meet without a gap: 10.4
    // to 20.6 becomes 10 to 21, and a neighbour starting at 20.6 starts at 21.
    quad.snapped = {Round(x0), Round(y0), Round(x1) - Round(x0), Round(y1) - Round(y0)};
  } else {  // the sides' lengths, for the size of its picture
    quad.snapped = {0, 0, Round((quad.p[2] - quad.p[1]).Length()), Round((quad.p[1] - quad.p[0]).Length())};
  }
  // At least one pixel keeps thin shapes visible and picture sizes above zero. An empty rectangle
  // therefore still covers a pixel, so callers must leave out what should not show.
  quad.snapped.w = std::max(quad.snapped.w, 1);
  quad.snapped.h = std::max(quad.snapped.h, 1);
  return quad;
}

void CanvasRenderer::Fill(const Quad& q, const Color& color) {
  DrawOp op;
  op.color = SDL_Color{Byte(color.r), Byte(color.g), Byte(color.b), Byte(color.a)};
  // Tested after rounding to a byte, so an alpha below about 0.002 also draws nothing.
  if (op.color.a == 0) return;
  if (q.axisAligned) {
    op.dst = q.snapped;
  } else {
    op.kind = DrawOp::Kind::Geometry;
    for (int i = 0; i < 4; ++i) op.vertices[i] = SDL_Vertex{{q.p[i].x, q.p[i].y}, op.color, {0, 0}};
  }
  Add(op);
}

// The part is given in fractions of the texture from its upper-left corner, y downwards: {0, 0.75,
// 1, 0.25} is the bottom quarter.
void CanvasRenderer::Copy(const Quad& q, SDL_Texture* texture, const Rect& part) {
  int texW = 0, texH = 0;
  SDL_QueryTexture(texture, nullptr, nullptr, &texW, &texH);
  DrawOp op;
  op.texture = texture;
  op.src = {Round(part.x * texW), Round(part.y * texH), Round(part.width * texW), Round(part.height * texH)};
  // A part that rounds to no texels draws nothing: 0.004 of a 100-pixel texture is 0.4, which
  // rounds to 0.
  if (op.src.w <= 0 || op.src.h <= 0) return;
  if (q.axisAligned) {
    SDL_Rect dst = q.snapped;
    // Within a pixel of the texture's own size: copy it unscaled, the fast path.
    if (std::abs(dst.w - texW) <= 1) dst.w = texW;
    // A texture 101 high for a target of 100 is thus drawn 101 high, instead of being resampled
    // for one pixel.
    if (std::abs(dst.h - texH) <= 1) dst.h = texH;
    op.dst = {dst.x + Round(part.x * dst.w), dst.y + Round(part.y * dst.h), Round(part.width * dst.w), Round(part.height * dst.h)};
    int flip = SDL_FLIP_NONE;
    // The snapped rectangle has lost the direction of the sides, so mirroring is read from the
    // corners. Unmirrored, the upper-left corner lies left of the upper right one and, with window
    // y pointing down, has a smaller y than the lower left.
    if (q.p[2].x < q.p[1].x) flip |= SDL_FLIP_HORIZONTAL;
    if (q.p[1].y > q.p[0].y) flip |= SDL_FLIP_VERTICAL;
    op.flip = static_cast<SDL_RendererFlip>(flip);
    op.kind = flip == SDL_FLIP_NONE ? DrawOp::Kind::Copy : DrawOp::Kind::CopyFlipped;
    Add(op);
    return;
  }
  // Rotated or skewed: two triangles over the part of the quad.
  auto at = [&](float fx, float fy) {  // fractions from the upper-left corner
    // Goes along the top and bottom sides by fx, then between those two points by fy, so a part
    // follows the quad's rotation and skew.
    Vec2 top = Vec2::Lerp(q.p[1], q.p[2], fx), bottom = Vec2::Lerp(q.p[0], q.p[3], fx);
    Vec2 p = Vec2::Lerp(top, bottom, fy);
    return SDL_FPoint{p.x, p.y};
  };
  float u0 = part.x, v0 = part.y, u1 = part.x + part.width, v1 = part.y + part.height;
  // White leaves the texture's colors as they are; tint and alpha are already passed in when the
  // picture is fetched.
  const SDL_Color white{255, 255, 255, 255};
  op.kind = DrawOp::Kind::Geometry;
  op.vertices[0] = {at(u0, v1), white, {u0, v1}};
  op.vertices[1] = {at(u0, v0), white, {u0, v0}};
  op.vertices[2] = {at(u1, v0), white, {u1, v0}};
  op.vertices[3] = {at(u1, v1), white, {u1, v1}};
  Add(op);
}

// Stamps the current clip on the operation, so SetClip must come before the drawing it applies to.
// The bounds are the operation's reach cut to that clip; Paint uses them to skip operations that
// miss an area.
void CanvasRenderer::Add(DrawOp op) {
  op.clip = clip_;
  SDL_Rect reach = op.dst;
  if (op.kind == DrawOp::Kind::Geometry) {  // the triangles' box, a pixel wider for rounding
    float x0 = op.vertices[0].position.x, x1 = x0, y0 = op.vertices[0].position.y, y1 = y0;
    for (const SDL_Vertex& v : op.vertices) {
      x0 = std::min(x0, v.position.x), x1 = std::max(x1, v.position.x);
      y0 = std::min(y0, v.position.y), y1 = std::max(y1, v.position.y);
    }
    reach.x = static_cast<int>(std::floor(x0)) - 1;
    reach.y = static_cast<int>(std::floor(y0)) - 1;
    reach.w = static_cast<int>(std::ceil(x1)) + 1 - reach.x;
    reach.h = static_cast<int>(std::ceil(y1)) + 1 - reach.y;
  }
  if (!SDL_IntersectRect(&reach, &op.clip, &op.bounds)) return;  // draws nothing
  ops_.push_back(op);
}

// Unclipped items are still held to the reference area, so they cannot spill into the letterbox
// bars. The edges are rounded as in ToWindow, so clips and shapes line up.
void CanvasRenderer::SetClip(bool clipped, const Rect& clip) {
  Rect area = clipped ? clip : Rect{0, 0, Letterbox::kReferenceWidth, Letterbox::kReferenceHeight};
  // Reference y points up, so the rectangle's top is at y plus height.
  Vec2 upperLeft = box_.ReferenceToWindow({area.x, area.y + area.height});
  Vec2 lowerRight = box_.ReferenceToWindow({area.x + area.width, area.y});
  SDL_Rect rect{Round(upperLeft.x), Round(upperLeft.y), 0, 0};
  rect.w = std::max(0, Round(lowerRight.x) - rect.x);
  rect.h = std::max(0, Round(lowerRight.y) - rect.y);
  // An empty clip intersects nothing, so Add drops each operation recorded under it.
  if (!SDL_IntersectRect(&rect, &window_, &clip_)) clip_ = {0, 0, 0, 0};
}

namespace {

// FNV-1a over the bytes of plain values.
struct Hasher {
  uint64_t h = 1469598103934665603ull;
  template <typename T>
  void Add(const T& value) {
    // Reads the object's raw bytes, so a type with padding or with pointers to its content needs
    // an overload of its own, as strings have: their bytes would hold an address rather than the
    // text.
    const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
    for (size_t i = 0; i < sizeof(T); ++i) h = (h ^ bytes[i]) * 1099511628211ull;
  }
  void Add(const std::string& text) { Add(std::hash<std::string>{}(text)); }
};

}  // namespace

// Sums up what affects the drawn result. A new property that changes how a graphic looks must be
// added here, or Prepare will report no change when it alone changes.
uint64_t CanvasRenderer::Signature(Runtime& runtime, bool& animating) const {
  Hasher hash;
  animating = false;
  for (const DrawItem& item : list_.items()) {
    hash.Add(item.graphic);
    hash.Add(item.corners);
    hash.Add(item.color);
    hash.Add(item.alpha);
    hash.Add(item.clipped);
    if (item.clipped) hash.Add(item.clip);
    // The position, color and clip hashed above are common to all kinds; here come the properties
    // particular to one kind.
    switch (item.kind) {
      case GraphicKind::Image: {
        const auto& image = static_cast<const Image&>(*item.graphic);
        hash.Add(image.sprite);
        hash.Add(image.type);
        hash.Add(image.fillMethod);
        hash.Add(image.fillAmount);
        hash.Add(image.preserveAspect);
        break;
      }
      case GraphicKind::Text: {
        const auto& text = static_cast<const Text&>(*item.graphic);
        hash.Add(text.text);
        hash.Add(text.resolvedFontSize());
        hash.Add(text.bold);
        hash.Add(text.alignment);
        hash.Add(text.lineSpacing);
        hash.Add(text.richText);
        hash.Add(text.outline.enabled);
        hash.Add(text.outline.color);
        hash.Add(text.tint);
        break;
      }
      case GraphicKind::Particles:
        // Live particles move every frame.
        if (static_cast<const ParticleEffect&>(*item.graphic).particleCount() > 0) animating = true;
        break;
    }
  }
  const EventSystem* events = EventSystem::For(runtime);
  const SceneObject* selected = events ? events->currentSelectedGameObject() : nullptr;
  // The caret is no item of the list, so its blinking and moving are hashed separately; otherwise
  // a blink would not cause a redraw.
  if (const InputField* field = selected ? selected->GetComponent<InputField>() : nullptr) {
    hash.Add(field);
    hash.Add(field->caretVisible());
    Vec2 bottom;
    float height = 0;
    if (field->GetCaret(bottom, height)) hash.Add(bottom);
  }
  return hash.h;
}

// True means the frame needs drawing. The list it builds is used by the next Draw, which skips
// building its own.
bool CanvasRenderer::Prepare(Runtime& runtime) {
  list_.Build(runtime);
  prepared_ = true;
  bool animating = false;
  signature_ = Signature(runtime, animating);
  return animating || !drawnOnce_ || signature_ != drawnSignature_;
}

void CanvasRenderer::Draw(Runtime& runtime, const Letterbox& box) {
  box_ = box;
  // Drawn without Prepare (screenshots, fixed-step frames): no signature is taken, and the next
  // Prepare reports a change.
  if (!prepared_) list_.Build(runtime);
  drawnSignature_ = signature_;
  // An unprepared Draw leaves this false, and that is what makes the next Prepare ask for a
  // redraw.
  drawnOnce_ = prepared_;
  // The list serves one Draw; a second one without a new Prepare builds it afresh.
  prepared_ = false;
  const EventSystem* events = EventSystem::For(runtime);
  const SceneObject* selected = events ? events->currentSelectedGameObject() : nullptr;
  const InputField* field = selected ? selected->GetComponent<InputField>() : nullptr;
  const Text* caretText = field && field->caretVisible() ? field->textComponent.Get() : nullptr;

  int width = 0, height = 0;
  SDL_GetRendererOutputSize(renderer_, &width, &height);
  window_ = {0, 0, width, height};
  ops_.clear();
  // The background must cover the bars too, so it is recorded under the whole window's clip before
  // SetClip narrows it.
  clip_ = window_;
  Fill(Quad{{}, true, window_}, Color(0, 0, 0, 1));  // the bars, and under the canvases
  for (const DrawItem& item : list_.items()) {
    SetClip(item.clipped, item.clip);
    switch (item.kind) {
      case GraphicKind::Image: DrawImage(item); break;
      case GraphicKind::Text:
        DrawText(item);
        // Drawn right after its text, the caret shares the text's clip and lies above it but below
        // later items. It is a separate call because DrawText returns early for empty text, where
        // the caret should still show.
        if (item.graphic == caretText) DrawCaret(item, *field);
        break;
      case GraphicKind::Particles: DrawParticles(item); break;
    }
  }

  // Remembered so that the result lands on whatever target the caller had set.
  SDL_Texture* target = SDL_GetRenderTarget(renderer_);
  // Nothing has been painted up to here, only recorded. Picture may set whole_, so it must be
  // called before that flag is read.
  if (SDL_Texture* picture = Picture(width, height)) {
    SDL_SetRenderTarget(renderer_, picture);
    if (whole_)
      Paint(window_);
    else
      for (const SDL_Rect& area : damage_.Find(drawnOps_, ops_, window_)) Paint(area);
    SDL_SetRenderTarget(renderer_, target);
    // Paint leaves the clip of its last operation behind, and the copy has to cover the whole
    // target.
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderCopy(renderer_, picture, nullptr, nullptr);
    whole_ = false;
  } else {
    // Without a kept picture everything is painted straight to the target, and whole_ stays set
    // for when a picture can be made.
    Paint(window_);
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
  // Keeps this frame's operations for the next comparison; the swap reuses the older vector's
  // memory.
  drawnOps_.swap(ops_);
}

// The picture belongs to the SDL renderer, and destroying that frees its textures, so this object
// must go first.
CanvasRenderer::~CanvasRenderer() {
  if (picture_) SDL_DestroyTexture(picture_);
}

// Returns the kept picture, remade when the output size changes, or null if no texture could be
// created; in that case the next call tries again.
SDL_Texture* CanvasRenderer::Picture(int width, int height) {
  if (picture_ && pictureWidth_ == width && pictureHeight_ == height) return picture_;
  if (picture_) SDL_DestroyTexture(picture_);
  picture_ = nullptr;
  // In the window's own format, so that copying it out is a plain copy.
  SDL_Window* window = SDL_RenderGetWindow(renderer_);
  Uint32 format = window ? SDL_GetWindowPixelFormat(window) : static_cast<Uint32>(SDL_PIXELFORMAT_UNKNOWN);
  if (format != SDL_PIXELFORMAT_UNKNOWN)
    picture_ = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, width, height);
  if (!picture_) picture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
  pictureWidth_ = width, pictureHeight_ = height;
  // The copy replaces what the target held instead of blending with it.
  if (picture_) SDL_SetTextureBlendMode(picture_, SDL_BLENDMODE_NONE);
  // A new texture has undefined content, so patching only the damaged areas would leave garbage
  // around them.
  whole_ = true;
  return picture_;
}

// Searches from the top for the last operation that hides the area and starts there, since nothing
// beneath it would show. If none does, painting starts at the first operation.
void CanvasRenderer::Paint(const SDL_Rect& area) {
  size_t first = 0;
  for (size_t i = ops_.size(); i-- > 0;)
    if (ops_[i].Hides(area)) {
      first = i;
      break;
    }
  // A negative size equals no real intersection, so the first operation painted sets the clip.
  SDL_Rect clip{0, 0, -1, -1};
  for (size_t i = first; i < ops_.size(); ++i) {
    const DrawOp& op = ops_[i];
    SDL_Rect within;
    // Cutting the clip to the area keeps an operation that reaches beyond it from being blended a
    // second time over pixels that are already right.
    if (!SDL_IntersectRect(&op.clip, &area, &within) || !SDL_HasIntersection(&op.bounds, &area)) continue;
    if (!SDL_RectEquals(&within, &clip)) {
      clip = within;
      SDL_RenderSetClipRect(renderer_, &clip);
    }
    Run(op);
  }
}

void CanvasRenderer::Run(const DrawOp& op) {
  // Splits the quad along the diagonal from corner 0 to corner 2.
  static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
  switch (op.kind) {
    case DrawOp::Kind::Fill:
      // An opaque fill needs no blending, so it simply overwrites the pixels.
      SDL_SetRenderDrawBlendMode(renderer_, op.color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
      SDL_SetRenderDrawColor(renderer_, op.color.r, op.color.g, op.color.b, op.color.a);
      SDL_RenderFillRect(renderer_, &op.dst);
      break;
    case DrawOp::Kind::Copy: SDL_RenderCopy(renderer_, op.texture, &op.src, &op.dst); break;
    case DrawOp::Kind::CopyFlipped: SDL_RenderCopyEx(renderer_, op.texture, &op.src, &op.dst, 0, nullptr, op.flip); break;
    case DrawOp::Kind::Geometry:
      // Geometry with a texture uses the texture's own blend mode; only plain geometry takes the
      // renderer's.
      if (!op.texture) SDL_SetRenderDrawBlendMode(renderer_, op.color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
      SDL_RenderGeometry(renderer_, op.texture, op.vertices, 4, kIndices, 6);
      break;
  }
}

// Without a sprite the image is a plain rectangle in its color. With one, the rectangle is fitted
// to the picture's aspect if asked, the filled part chosen, and a picture of the needed pixel size
// fetched and copied.
void CanvasRenderer::DrawImage(const DrawItem& item) {
  const auto& image = static_cast<const Image&>(*item.graphic);
  Rect rect = image.gameObject().rect();
  if (image.sprite.empty()) {
    if (image.type == ImageType::Filled) {
      float amount = std::clamp(image.fillAmount, 0.0f, 1.0f);
      if (image.fillMethod == FillMethod::Horizontal)
        rect.width *= amount;
      else
        rect.height *= amount;
      // Needed because ToWindow would widen an empty rectangle to one pixel. A vertical fill grows
      // from the bottom, since y points up and only the height was cut.
      if (amount <= 0) return;
    }
    Fill(ToWindow(item.localToScreen, rect), item.color);
    return;
  }
  if (item.color.a <= 0) return;
  // Taken before the aspect fitting, so FileAspect and Get receive the same width.
  float referenceWidth = rect.width;
  if (image.preserveAspect && rect.width > 0 && rect.height > 0) {
    if (float aspect = sprites_.FileAspect(image.sprite, referenceWidth); aspect > 0) {
      // A 200 by 100 rectangle with a square picture is too wide: the width becomes 100 and x
      // moves by 50 to center it.
      if (rect.width / rect.height > aspect) {
        float w = rect.height * aspect;
        rect.x += (rect.width - w) / 2;
        rect.width = w;
      } else {
        float h = rect.width / aspect;
        rect.y += (rect.height - h) / 2;
        rect.height = h;
      }
    }
  }
  // A fill cuts the picture rather than the rectangle, so the visible part is not squeezed. A
  // vertical fill of 0.25 gives {0, 0.75, 1, 0.25}, the bottom quarter.
  Rect part{0, 0, 1, 1};  // of the picture, as fractions from its upper-left corner
  if (image.type == ImageType::Filled) {
    float amount = std::clamp(image.fillAmount, 0.0f, 1.0f);
    if (amount <= 0) return;
    if (image.fillMethod == FillMethod::Horizontal)
      part.width = amount;
    else
      part = {0, 1 - amount, 1, amount};
  }
  Quad quad = ToWindow(item.localToScreen, rect);
  // For a rotated image these are the lengths of its sides, so its picture is made upright at full
  // size and turned when drawn.
  int w = quad.snapped.w, h = quad.snapped.h;
  if (float scale = PictureScale(item.localToScreen); scale != 1) {
    // Sized from the rounded scale, so the size holds steady while the object scales within a
    // step; Copy stretches the picture to the quad.
    w = std::max(1, Round(rect.width * box_.scale * scale));
    h = std::max(1, Round(rect.height * box_.scale * scale));
  }
  if (SDL_Texture* texture = sprites_.Get(image.sprite, referenceWidth, w, h, item.color)) Copy(quad, texture, part);
}

void CanvasRenderer::DrawText(const DrawItem& item) {
  const auto& text = static_cast<const Text&>(*item.graphic);
  float alpha = (text.color * text.tint).a * item.alpha;
  if (alpha <= 0 || text.text.empty()) return;
  // Shrunk text is rendered for its size on screen, so it stays sharp; grown text (a pop, a
  // landing) keeps its own picture, stretched for the moment it lasts.
  float shrink = std::min(item.localToScreen.Scale().x, item.localToScreen.Scale().y);
  // A scale of 0.62 becomes 0.6, 0.1 is raised to 0.25, and anything above 1 is held at 1.
  shrink = std::clamp(std::round(shrink / kTextScaleStep) * kTextScaleStep, kSmallestTextScale, 1.0f);
  TextTextures::Picture picture = texts_.Get(text, box_.scale * shrink, alpha);
  // The picture brings its own box in local units, which need not be the object's rectangle.
  if (picture.texture) Copy(ToWindow(item.localToScreen, picture.box), picture.texture, {0, 0, 1, 1});
}

void CanvasRenderer::DrawParticles(const DrawItem& item) {
  const auto& effect = static_cast<const ParticleEffect&>(*item.graphic);
  for (const Particle& p : effect.particles()) {
    // Falls from 1 at birth to 0 at the end of life and fades the alpha: age 0.5 of lifetime 2
    // leaves 0.75. A lifetime of zero makes the particle invisible instead of dividing by zero.
    float life = p.lifetime > 0 ? std::clamp(1 - p.age / p.lifetime, 0.0f, 1.0f) : 0;
    Color color = item.color.WithAlpha(item.color.a * life);
    // The position is the particle's center, hence the half size taken off both axes.
    Quad quad = ToWindow(item.localToScreen, {p.position.x - effect.size / 2, p.position.y - effect.size / 2, effect.size, effect.size});
    if (effect.sprite.empty()) {
      Fill(quad, color);
    } else if (color.a > 0) {
      if (SDL_Texture* texture = sprites_.Get(effect.sprite, effect.size, quad.snapped.w, quad.snapped.h, color))
        Copy(quad, texture, {0, 0, 1, 1});
    }
  }
}

void CanvasRenderer::DrawCaret(const DrawItem& item, const InputField& field) {
  Vec2 bottom;
  float height = 0;
  if (!field.GetCaret(bottom, height)) return;
  // Centered on the caret's x. The item is that of the field's text, so the caret moves, turns and
  // scales with it.
  Fill(ToWindow(item.localToScreen, {bottom.x - kCaretWidth / 2, bottom.y, kCaretWidth, height}), item.color);
}

// Tells both picture caches that the frame is over. Draw does not do this itself, so the caller
// must.
void CanvasRenderer::EndFrame() {
  sprites_.EndFrame();
  texts_.EndFrame();
}

}  // namespace korvath
