#pragma once

#include <map>
#include <string>
#include <utility>

#include "platform/ui/FontMetrics.h"

typedef struct _TTF_Font TTF_Font;

namespace korvath {

// The game's two faces (DejaVu Sans regular and bold), opened through SDL2_ttf at any pixel size.
// Its metrics are what text layout uses on the desktop (one canvas unit is one pixel at 1280×720).
class FontLibrary : public IFontMetrics {
 public:
  struct Files {
    std::string regular;
    std::string bold;
  };
  // Looks in `overrideDir` first (when given), then in the usual system font folders.
  // Returns empty paths when the fonts are nowhere to be found.
  static Files Locate(const std::string& overrideDir = {});

  // TTF must be initialised. Fails (ok() false, error() says why) when a file does not open.
  explicit FontLibrary(Files files);
  ~FontLibrary() override;
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }

  // The face at a pixel size (1..512), opened once and kept; kerning off, so a run of text is
  // exactly as wide as the advances of its characters.
  TTF_Font* Get(int pixelSize, bool bold) const;

  float Advance(uint32_t codepoint, int fontSize, bool bold) const override;
  float LineHeight(int fontSize, bool bold) const override;
  float Ascent(int fontSize, bool bold) const override;

 private:
  Files files_;
  mutable std::string error_;
  mutable std::map<std::pair<int, bool>, TTF_Font*> open_;
};

}  // namespace korvath
