/*
 * Finds a matching pair of font files, opens them per pixel size and weight, and measures text
 * with the opened faces. Each measurement goes through Get, which keeps the faces in a cache and
 * records a failure in the shared error string. Once that string is set, Get returns null for
 * every request, even for cached faces, and the measurements come back as 0.
 */
#include "platform/desktop/FontLibrary.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <filesystem>
#include <vector>

namespace korvath {

namespace {

constexpr const char* kRegular = "DejaVuSans.ttf";
constexpr const char* kBold = "DejaVuSans-Bold.ttf";
constexpr const char* kSystemDirs[] = {
    "/usr/share/fonts/truetype/dejavu",
    "/usr/share/fonts/dejavu",
    "/usr/share/fonts/TTF",
    "/usr/local/share/fonts",
};

bool IsFile(const std::filesystem::path& path) {
  // With an error code passed in, an unreadable or missing path counts as no file instead of
  // throwing.
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

}  // namespace

FontLibrary::Files FontLibrary::Locate(const std::string& overrideDir) {
  std::vector<std::filesystem::path> dirs;
  if (!overrideDir.empty()) dirs.emplace_back(overrideDir);
  for (const char* dir : kSystemDirs) dirs.emplace_back(dir);
  for (const auto& dir : dirs) {
    // Both weights must lie in the same folder; one holding only the regular face is passed over.
    if (IsFile(dir / kRegular) && IsFile(dir / kBold)) return {(dir / kRegular).string(), (dir / kBold).string()};
  }
  return {};
}

FontLibrary::FontLibrary(Files files) : files_(std::move(files)) {
  if (files_.regular.empty() || files_.bold.empty()) {
    error_ = "the DejaVu fonts were not found (install fonts-dejavu-core or set the font folder)";
    return;
  }
  // Opening both weights now makes a broken file show in ok() straight after construction; the two
  // faces stay cached.
  for (bool bold : {false, true}) {
    if (!Get(16, bold)) return;
  }
}

FontLibrary::~FontLibrary() {
  for (auto& [key, font] : open_) TTF_CloseFont(font);
}

TTF_Font* FontLibrary::Get(int pixelSize, bool bold) const {
  if (!error_.empty()) return nullptr;
  // Clamped before the key is built, so sizes 0 and 1 share one entry.
  pixelSize = std::clamp(pixelSize, 1, 512);
  auto key = std::make_pair(pixelSize, bold);
  auto it = open_.find(key);
  if (it != open_.end()) return it->second;
  const std::string& path = bold ? files_.bold : files_.regular;
  TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
  if (!font) {
    error_ = "cannot open font " + path + ": " + TTF_GetError();
    return nullptr;
  }
  TTF_SetFontKerning(font, 0);
  open_.emplace(key, font);
  return font;
}

float FontLibrary::Advance(uint32_t codepoint, int fontSize, bool bold) const {
  TTF_Font* font = Get(fontSize, bold);
  int advance = 0;
  if (!font || TTF_GlyphMetrics32(font, codepoint, nullptr, nullptr, nullptr, nullptr, &advance) != 0) return 0;
  return static_cast<float>(advance);
}

float FontLibrary::LineHeight(int fontSize, bool bold) const {
  TTF_Font* font = Get(fontSize, bold);
  return font ? static_cast<float>(TTF_FontLineSkip(font)) : 0;
}

float FontLibrary::Ascent(int fontSize, bool bold) const {
  TTF_Font* font = Get(fontSize, bold);
  return font ? static_cast<float>(TTF_FontAscent(font)) : 0;
}

}  // namespace korvath
