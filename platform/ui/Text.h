#pragma once

#include <string>

#include "platform/runtime/Geometry.h"
#include "platform/ui/Alignment.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextLayout.h"

namespace korvath {

struct TextOutline {
  bool enabled = false;
  Color color = Color::Black();
  Vec2 distance{1, -1};
};

// A label. Layout is computed when read and cached until the text, a setting, the rect's size
// or the installed font metrics change.
class Text : public Graphic {
 public:
  std::string text;
  int fontSize = 14;
  bool bestFit = false;  // the largest size in [minFontSize, maxFontSize] that fits the rect
  int minFontSize = 10;
  int maxFontSize = 40;
  Alignment alignment = Alignment::UpperLeft;
  TextOutline outline;
  float lineSpacing = 1;
  bool bold = false;
  bool richText = true;  // false shows markup as typed
  bool verticalOverflow = false;

  GraphicKind kind() const override { return GraphicKind::Text; }

  const TextLayout& layout() const;
  // Per-byte glyphs in local space (see TextGlyph): 4 corners each, in string order.
  const std::vector<TextGlyph>& glyphs() const { return layout().glyphs(); }
  int lineCount() const { return static_cast<int>(layout().lines().size()); }
  int resolvedFontSize() const { return layout().fontSize(); }
  // The colour a glyph is drawn in (before the alpha groups): a tag's colour with its alpha
  // multiplied by this Text's alpha, else this Text's colour; both times tint.
  Color GlyphColor(const TextGlyph& glyph) const;

 private:
  struct Key {
    std::string text;
    int fontSize = 0, minFontSize = 0, maxFontSize = 0;
    bool bestFit = false, bold = false, richText = false, verticalOverflow = false;
    Alignment alignment = Alignment::UpperLeft;
    float lineSpacing = 0;
    Rect rect;
    int metrics = -1;
  };
  mutable Key key_;
  mutable TextLayout layout_;
};

}  // namespace korvath
