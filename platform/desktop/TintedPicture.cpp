/*
 * Keeps one texture for each rounded colour a picture is asked for, built on first demand from the
 * source surface. Texture stamps the variant it returns with the caller's frame number, and
 * DropUnusedSince compares those stamps, so both calls must use the same frame counter. Whatever
 * is left is destroyed with the picture.
 */
#include "platform/desktop/TintedPicture.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace korvath {

namespace {

// 0.5 gives 127.5, which rounds to 128; 1.7 is clamped and gives 255.
uint32_t Byte(float v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

TintedPicture::TintedPicture(SurfacePtr picture, bool smooth) : picture_(std::move(picture)), smooth_(smooth) {}

TintedPicture::TintedPicture(TintedPicture&& other) noexcept
    : picture_(std::move(other.picture_)), smooth_(other.smooth_), variants_(std::move(other.variants_)) {
  // A moved-from map may still hold entries, and the other destructor would then destroy textures
  // that now belong here.
  other.variants_.clear();
}

TintedPicture::~TintedPicture() {
  for (auto& [key, v] : variants_) SDL_DestroyTexture(v.texture);
}

int TintedPicture::width() const { return picture_ ? picture_->w : 0; }
int TintedPicture::height() const { return picture_ ? picture_->h : 0; }

SDL_Texture* TintedPicture::Texture(SDL_Renderer* renderer, const Color& color, long frame) {
  if (!picture_) return nullptr;
  uint32_t r = Byte(color.r), g = Byte(color.g), b = Byte(color.b), a = Byte(color.a);
  uint32_t key = r << 24 | g << 16 | b << 8 | a;
  auto it = variants_.find(key);
  if (it == variants_.end()) {
    SDL_Texture* texture = nullptr;
    if (key == 0xffffffffu) {
      texture = SDL_CreateTextureFromSurface(renderer, picture_.get());
    } else {
      // Tinted from the rounded bytes, so two colours that share a key also share exact pixels.
      Color exact(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f);
      if (SurfacePtr tinted = PixelCanvas::Modulated(*picture_, exact)) texture = SDL_CreateTextureFromSurface(renderer, tinted.get());
    }
    // A failure is not stored, so the next call tries again.
    if (!texture) return nullptr;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    if (smooth_) SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    it = variants_.emplace(key, Variant{texture, frame}).first;
  }
  it->second.lastUsed = frame;
  return it->second.texture;
}

void TintedPicture::DropUnusedSince(long frame) {
  for (auto it = variants_.begin(); it != variants_.end();) {
    if (it->second.lastUsed < frame) {
      SDL_DestroyTexture(it->second.texture);
      it = variants_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace korvath
