#pragma once

#include <filesystem>
#include <string>

#include "platform/ui/Color.h"

namespace korvath {

enum class SpriteSource { File, Procedural, NotFound };

// The outline of a procedural sprite. `Portrait` is a head and shoulders, its look picked by
// the sprite's variant.
enum class SpriteShape { Tile, Coin, Star, Shield, Hexagon, Portrait };

// What the renderer draws for a key at a width: a PNG file, or a framed shape in a colour with a
// symbol (or only its frame), or the not-found picture.
struct Sprite {
  SpriteSource source = SpriteSource::NotFound;
  std::string key{};
  int width = 0;                // the width it was asked for
  std::filesystem::path path{}; // File: the PNG to load
  char32_t letter = '?';        // Procedural: the letter or symbol drawn in the shape (' ': none)
  Color color{};                // Procedural: the shape's fill, the same for a key everywhere
  bool hollow = false;          // Procedural: only a frame in the colour, clear inside, no letter
  SpriteShape shape = SpriteShape::Tile;  // Procedural
  bool watermark = false;       // Procedural: the symbol in a dark tone of the fill, a number goes over it
  int variant = 0;              // Procedural: which of a shape's looks (portraits)

  bool found() const { return source != SpriteSource::NotFound; }
  bool operator==(const Sprite&) const = default;
};

}  // namespace korvath
