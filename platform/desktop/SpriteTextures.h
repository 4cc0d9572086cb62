#pragma once

#include <map>
#include <string>
#include <tuple>

#include "platform/desktop/TintedPicture.h"
#include "platform/sprites/SpriteRegistry.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace korvath {

class FontLibrary;

// Textures of sprites at the size and in the colour they are drawn: PNG files (read once,
// resized smoothly) and procedural pictures. What has not been drawn for a while is dropped.
class SpriteTextures {
 public:
  SpriteTextures(SDL_Renderer* renderer, const SpriteRegistry& registry, const FontLibrary& fonts);
  SpriteTextures(const SpriteTextures&) = delete;
  SpriteTextures& operator=(const SpriteTextures&) = delete;

  // The texture for key over a rect `referenceWidth` canvas units wide, exactly
  // pixelWidth × pixelHeight, in color; none only when SDL fails.
  SDL_Texture* Get(const std::string& key, float referenceWidth, int pixelWidth, int pixelHeight, const Color& color);
  // Width over height of the key's PNG file; 0 for pictures drawn to any shape.
  float FileAspect(const std::string& key, float referenceWidth);
  // Once a frame: ages the cache.
  void EndFrame();

 private:
  struct Entry {
    TintedPicture picture;
    long lastUsed = 0;
  };
  SurfacePtr Paint(Sprite sprite, int pixelWidth, int pixelHeight);
  SDL_Surface* File(const std::filesystem::path& path);

  SDL_Renderer* renderer_;
  const SpriteRegistry& registry_;
  const FontLibrary& fonts_;
  std::map<std::string, SurfacePtr> files_;  // read PNGs by path; null when the file does not load
  // (path for files, else the key), registry width, pixel size
  std::map<std::tuple<std::string, int, int, int>, Entry> pictures_;
  long frame_ = 0;
};

}  // namespace korvath
