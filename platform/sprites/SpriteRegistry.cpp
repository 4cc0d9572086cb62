/*
 * Chooses what to draw for a key at a width, from PNG files indexed once at construction and from
 * looks set through Declare. Find is strict and answers NotFound for an unknown key or an invalid
 * width, while Get rounds the width and makes up a letter and colour for unknown keys. Both end in
 * Resolve, where files win over a declared look.
 */
#include "platform/sprites/SpriteRegistry.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <system_error>

#include "platform/runtime/Log.h"

namespace korvath {

namespace {

// The letter in a procedural sprite: the key's first capital ("rI" → I, "phaseAny" → A), else
// its first letter or digit.
char32_t LetterFor(const std::string& key) {
  for (unsigned char c : key)
    if (std::isupper(c)) return c;
  for (unsigned char c : key)
    if (std::isalnum(c)) return static_cast<char32_t>(std::toupper(c));
  return '?';
}

// A stable colour per key (FNV-1a into a hue), so a key looks the same on every run.
Color ColorFor(const std::string& key) {
  uint32_t h = 2166136261u;
  for (unsigned char c : key) h = (h ^ c) * 16777619u;
  // The hue runs from 0 to just under 6, one unit per colour sector. A remainder of 90 gives 1.5,
  // so c is 0.44, x 0.22 and m 0.36, and the colour is (0.58, 0.80, 0.36).
  float hue = static_cast<float>(h % 360) / 60.0f;
  float s = 0.55f, v = 0.8f;
  float c = v * s;
  float x = c * (1 - std::fabs(std::fmod(hue, 2.0f) - 1));
  float r = 0, g = 0, b = 0;
  switch (static_cast<int>(hue)) {
    case 0: r = c, g = x; break;
    case 1: r = x, g = c; break;
    case 2: g = c, b = x; break;
    case 3: g = x, b = c; break;
    case 4: r = x, b = c; break;
    default: r = c, b = x; break;
  }
  float m = v - c;
  return {r + m, g + m, b + m, 1};
}

}  // namespace

SpriteRegistry::SpriteRegistry(const std::filesystem::path& folder) {
  // With an error code, a folder that cannot be opened gives an empty loop instead of an
  // exception.
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    if (!entry.is_regular_file(ec) || entry.path().extension() != ".png") continue;
    std::string stem = entry.path().stem().string();
    size_t cut = stem.rfind('_');
    // Only digits after the last underscore count as a width: coin_gold_40 is key coin_gold at 40,
    // while coin_gold is a whole key for any width. The length test matters because all_of is true
    // for an empty tail, as in "coin_".
    bool sized = cut != std::string::npos && cut + 1 < stem.size() &&
                 std::all_of(stem.begin() + cut + 1, stem.end(), [](unsigned char c) { return std::isdigit(c); });
    if (!sized) {
      keys_[stem].anyWidth = entry.path();
      continue;
    }
    int width = 0;
    auto err = std::from_chars(stem.data() + cut + 1, stem.data() + stem.size(), width).ec;
    // cut == 0 means a name like _40.png, whose key would be empty; from_chars reports a number
    // too large for int.
    if (cut == 0 || err != std::errc() || !IsValidWidth(width)) {
      Log::Warning("sprite file " + entry.path().string() + " skipped: want <key>_<width>.png with a width in tens");
      continue;
    }
    keys_[stem.substr(0, cut)].byWidth[width] = entry.path();
  }
}

void SpriteRegistry::Declare(const std::string& key, char32_t letter, Color color, bool hollow) {
  keys_[key].look = Look{.letter = letter, .color = color, .hollow = hollow};
}

const SpriteRegistry::Entry* SpriteRegistry::Lookup(const std::string& key) const {
  auto it = keys_.find(key);
  return it == keys_.end() ? nullptr : &it->second;
}

bool SpriteRegistry::Knows(const std::string& key) const { return !key.empty() && Lookup(key); }

int SpriteRegistry::RoundWidth(int width) {
  // 44 gives 40, 45 gives 50, and 3 or a negative width is raised to 10. long long keeps the + 5
  // from overflowing near the top of int, where the clamp holds the largest multiple of ten.
  long long rounded = (static_cast<long long>(width) + 5) / 10 * 10;
  return static_cast<int>(std::clamp(rounded, 10LL, 2147483640LL));
}

Sprite SpriteRegistry::Find(const std::string& key, int width) const {
  const Entry* entry = key.empty() ? nullptr : Lookup(key);
  if (!entry || !IsValidWidth(width)) return Sprite{.source = SpriteSource::NotFound, .key = key, .width = width};
  return Resolve(key, entry, width);
}

Sprite SpriteRegistry::Get(const std::string& key, int width) const {
  if (key.empty()) return Sprite{.source = SpriteSource::NotFound, .key = key, .width = width};
  return Resolve(key, Lookup(key), RoundWidth(width));
}

Sprite SpriteRegistry::Resolve(const std::string& key, const Entry* entry, int width) {
  if (entry && entry->hasFiles()) {
    const Entry& files = *entry;
    if (auto sized = files.byWidth.find(width); sized != files.byWidth.end())
      return Sprite{.source = SpriteSource::File, .key = key, .width = width, .path = sized->second};
    if (!files.anyWidth.empty()) return Sprite{.source = SpriteSource::File, .key = key, .width = width, .path = files.anyWidth};
    // Only other widths: the nearest bitmap, the larger one on a tie (it scales down better).
    auto above = files.byWidth.lower_bound(width);
    // With files at 40 and 80, a request for 50 steps back to 40, 60 is a tie and stays at 80, and
    // 100 finds end() and steps back to 80. A request for 20 keeps 40, as nothing lies before it.
    if (above == files.byWidth.end() || (above != files.byWidth.begin() && width - std::prev(above)->first < above->first - width))
      --above;
    return Sprite{.source = SpriteSource::File, .key = key, .width = width, .path = above->second};
  }
  if (entry && entry->look)
    return Sprite{.source = SpriteSource::Procedural, .key = key, .width = width, .letter = entry->look->letter,
                  .color = entry->look->color, .hollow = entry->look->hollow, .shape = entry->look->shape,
                  .watermark = entry->look->watermark, .variant = entry->look->variant};
  return Sprite{.source = SpriteSource::Procedural, .key = key, .width = width, .letter = LetterFor(key), .color = ColorFor(key)};
}

}  // namespace korvath
