#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>

#include "platform/sprites/Sprite.h"

namespace korvath {

// Sprites by key and width. Widths are multiples of 10.
//
// Files: the folder (data/sprites) is read once. "<key>_<width>.png" is the bitmap made for that
// width; "<key>.png" serves every width without its own file; failing both, the bitmap of the
// nearest width is scaled. So a key cannot itself end in "_" and digits. Keys are
// case-sensitive.
// Keys without a file are drawn procedurally. Strict lookups know only keys with a file or
// declared with Declare; every other key, the empty key and widths that are not positive
// multiples of 10 give the not-found sprite.
class SpriteRegistry {
 public:
  SpriteRegistry() = default;                           // no files: everything procedural
  explicit SpriteRegistry(const std::filesystem::path& folder);  // a missing folder has no files

  // A key the game draws procedurally when no file has it.
  void Declare(const std::string& key) { keys_.try_emplace(key); }
  // The same with the look chosen: the letter drawn in it (' ' for none) and its colour, or a
  // hollow frame in the colour.
  void Declare(const std::string& key, char32_t letter, Color color, bool hollow = false);
  // A shaped look: the outline, the symbol (' ' for none), its colour, whether the symbol is
  // only a watermark under a number, and the variant of the shape.
  struct Look {
    SpriteShape shape = SpriteShape::Tile;
    char32_t letter = ' ';
    Color color{};
    bool watermark = false;
    int variant = 0;
    bool hollow = false;
  };
  void Declare(const std::string& key, const Look& look) { keys_[key].look = look; }

  // Strict: the sprite for exactly this key and width, or the not-found sprite.
  Sprite Find(const std::string& key, int width) const;
  // Lenient: the width rounded to the nearest multiple of 10 (at least 10), unknown keys drawn
  // procedurally; only the empty key is not found.
  Sprite Get(const std::string& key, int width) const;

  bool Knows(const std::string& key) const;
  static bool IsValidWidth(int width) { return width > 0 && width % 10 == 0; }
  static int RoundWidth(int width);

 private:
  // A key with files or declared (or both), and the look chosen for it.
  struct Entry {
    std::filesystem::path anyWidth;                // "<key>.png", or empty
    std::map<int, std::filesystem::path> byWidth;  // "<key>_<width>.png"
    std::optional<Look> look;
    bool hasFiles() const { return !anyWidth.empty() || !byWidth.empty(); }
  };
  const Entry* Lookup(const std::string& key) const;
  static Sprite Resolve(const std::string& key, const Entry* entry, int width);

  std::unordered_map<std::string, Entry> keys_;
};

}  // namespace korvath
