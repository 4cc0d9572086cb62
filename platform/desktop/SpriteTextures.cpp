/*
 * Serves sprite textures through two caches: decoded files by path, and painted pictures by name,
 * registry width and pixel size. Get looks up the sprite, paints it on a miss, stamps the entry
 * with the current frame and asks the picture for its texture in the wanted colour, so colour is
 * not part of the key. EndFrame sweeps the pictures, while the decoded files stay.
 */
#include "platform/desktop/SpriteTextures.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "platform/desktop/ProceduralPicture.h"
#include "platform/runtime/Log.h"

namespace korvath {

namespace {

constexpr long kUnusedFrames = 120;  // pictures and tints not drawn for this long are dropped
constexpr long kSweepEvery = 30;
constexpr int kMaxPixels = 4096;

}  // namespace

SpriteTextures::SpriteTextures(SDL_Renderer* renderer, const SpriteRegistry& registry, const FontLibrary& fonts)
    : renderer_(renderer), registry_(registry), fonts_(fonts) {}

// A failed load is stored as null, so each bad path is read and logged once.
SDL_Surface* SpriteTextures::File(const std::filesystem::path& path) {
  auto it = files_.find(path.string());
  if (it == files_.end()) {
    SurfacePtr file(IMG_Load(path.string().c_str()));
    if (!file) Log::Warning("cannot load sprite " + path.string() + ": " + IMG_GetError());
    it = files_.emplace(path.string(), std::move(file)).first;
  }
  return it->second.get();
}

SurfacePtr SpriteTextures::Paint(Sprite sprite, int pixelWidth, int pixelHeight) {
  if (sprite.source == SpriteSource::File) {
    if (SDL_Surface* file = File(sprite.path))
      if (SurfacePtr resized = PixelCanvas::Resized(*file, pixelWidth, pixelHeight)) return resized;
    sprite.source = SpriteSource::Procedural;  // a broken file still shows the key
  }
  return ProceduralPicture::Paint(sprite, pixelWidth, pixelHeight, fonts_);
}

float SpriteTextures::FileAspect(const std::string& key, float referenceWidth) {
  // Rounded as in Get, so both ask the registry for the same width: 99.6 becomes 100, and 3.4 is
  // raised to 10.
  Sprite sprite = registry_.Get(key, std::max(10, static_cast<int>(std::lround(referenceWidth))));
  if (sprite.source != SpriteSource::File) return 0;
  SDL_Surface* file = File(sprite.path);
  return file && file->h > 0 ? static_cast<float>(file->w) / file->h : 0;
}

SDL_Texture* SpriteTextures::Get(const std::string& key, float referenceWidth, int pixelWidth, int pixelHeight,
                                 const Color& color) {
  // Clamped before the key is built, so sizes of 0 and 1 share one entry.
  pixelWidth = std::clamp(pixelWidth, 1, kMaxPixels);
  pixelHeight = std::clamp(pixelHeight, 1, kMaxPixels);
  Sprite sprite = registry_.Get(key, std::max(10, static_cast<int>(std::lround(referenceWidth))));
  // The "#" keeps a key apart from a file path of the same spelling; keys that are not found share
  // "?" and so one picture per size.
  std::string name = sprite.source == SpriteSource::File ? sprite.path.string() : sprite.found() ? "#" + sprite.key : "?";
  auto id = std::make_tuple(std::move(name), sprite.width, pixelWidth, pixelHeight);
  auto it = pictures_.find(id);
  if (it == pictures_.end()) it = pictures_.emplace(id, Entry{TintedPicture(Paint(sprite, pixelWidth, pixelHeight)), frame_}).first;
  it->second.lastUsed = frame_;
  return it->second.picture.Texture(renderer_, color, frame_);
}

void SpriteTextures::EndFrame() {
  SweepPictureCache(pictures_, frame_, kSweepEvery, kUnusedFrames);
}

}  // namespace korvath
