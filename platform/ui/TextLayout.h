#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/runtime/Geometry.h"
#include "platform/ui/Alignment.h"
#include "platform/ui/Color.h"
#include "platform/ui/FontMetrics.h"
#include "platform/ui/RichText.h"

namespace korvath {

// One byte of the source text after layout. Every byte gets one, in string order, markup and
// the continuation bytes of a multi-byte character included (those have no width and are not
// visible). Corners in the Text's local space: upper-left, upper-right, lower-right, lower-left.
struct TextGlyph {
  Vec2 corners[4];
  uint32_t codepoint = 0;  // on the first byte of a character; 0 on markup and continuation bytes
  bool visible = false;    // something to draw (not markup, space or line break)
  bool hasColor = false;   // a colour tag applies; otherwise the Text's colour
  Color color;             // the tag's colour
  bool bold = false;
  int line = 0;
};

// One laid-out line: its glyphs are glyphs[firstGlyph, firstGlyph + glyphCount).
struct TextLine {
  int firstGlyph = 0;
  int glyphCount = 0;
  float x = 0;         // left edge of the line's first glyph
  float width = 0;     // without trailing spaces
  float top = 0;       // top of the line box
  float baseline = 0;  // top - ascent
};

struct TextLayoutSettings {
  Rect rect;  // the Text's local rect
  int fontSize = 14;
  bool bestFit = false;  // the largest size in [minFontSize, maxFontSize] that fits, instead of fontSize
  int minFontSize = 10;
  int maxFontSize = 40;
  float lineSpacing = 1;
  Alignment alignment = Alignment::UpperLeft;
  bool bold = false;
  bool richText = true;
  bool verticalOverflow = false;  // false: lines below the rect are dropped (no glyphs)
};

// Word-wrapped layout of a text in a rect. Words longer than a line break between characters.
class TextLayout {
 public:
  void Build(std::string_view text, const TextLayoutSettings& settings, const IFontMetrics& metrics);

  // Glyphs of the lines that were kept: a prefix of the text, in string order.
  const std::vector<TextGlyph>& glyphs() const { return glyphs_; }
  const std::vector<TextLine>& lines() const { return lines_; }
  int fontSize() const { return fontSize_; }
  float lineHeight() const { return lineHeight_; }  // of one line box, before line spacing
  // Every line fitted in the rect's height and no word had to be broken.
  bool fits() const { return fits_; }
  Vec2 size() const { return size_; }  // width of the widest line, height of all lines

 private:
  // The character and style of every byte, whatever the size.
  void Style(std::string_view text, const TextLayoutSettings& s);
  // Wraps the styled text at fontSize into the scratch arrays; returns fits().
  bool Wrap(const TextLayoutSettings& s, int fontSize, const IFontMetrics& metrics);
  // Keeps the lines that fit and gives them and their glyphs their places.
  void Place(const TextLayoutSettings& s, const IFontMetrics& metrics);
  float BlockHeight(int lines, const TextLayoutSettings& s) const;  // of that many lines at the wrapped size

  std::vector<TextRun> runs_;
  std::vector<size_t> charStarts_;     // scratch: the first byte of every character
  std::vector<float> advance_, penX_;  // scratch, per byte
  std::vector<int> lineOf_;
  int keptLines_ = 0;  // of the last Wrap: the lines that fit the height
  std::vector<TextGlyph> glyphs_;
  std::vector<TextLine> lines_;
  int fontSize_ = 0;
  float lineHeight_ = 0;
  bool fits_ = true;
  Vec2 size_;
};

}  // namespace korvath
