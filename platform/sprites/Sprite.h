#pragma once

#include <filesystem>
#include <string>

#include "platform/ui/Color.h"

namespace korvath {

enum class SpriteSource { File, Procedural, NotFound };

// What the renderer draws for a key at a width: a PNG file, or a framed shape in a colour with a
// letter (or only its frame), or the not-found picture.
struct Sprite {
  SpriteSource source = SpriteSource::NotFound;
  std::string key{};
  int width = 0;                // the width it was asked for
  std::filesystem::path path{}; // File: the PNG to load
  char letter = '?';            // Procedural: drawn in the frame
  Color color{};                // Procedural: the shape's fill, the same for a key everywhere
  bool hollow = false;          // Procedural: only a frame in the colour, clear inside, no letter

  bool found() const { return source != SpriteSource::NotFound; }
  bool operator==(const Sprite&) const = default;
};

}  // namespace korvath
