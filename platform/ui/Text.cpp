/*
 * Gives a label its laid-out glyphs and their colours. The layout is rebuilt on reading, when the
 * inputs differ from those kept in the key; the returned reference is to the cached object, which
 * a later rebuild overwrites. Colour, tint and outline are outside the key, so changing them costs
 * no layout.
 */
#include "platform/ui/Text.h"

#include "platform/runtime/SceneObject.h"

namespace korvath {

const TextLayout& Text::layout() const {
  // Compared in place so that an unchanged label costs no copy.
  Rect rect = gameObject().rect();
  // The rect's position counts as well as its size, since glyph corners are placed from it.
  if (key_.text == text && key_.fontSize == fontSize && key_.minFontSize == minFontSize &&
      key_.maxFontSize == maxFontSize && key_.bestFit == bestFit && key_.bold == bold && key_.richText == richText &&
      key_.verticalOverflow == verticalOverflow && key_.alignment == alignment && key_.lineSpacing == lineSpacing &&
      key_.rect.x == rect.x && key_.rect.y == rect.y && key_.rect.width == rect.width &&
      key_.rect.height == rect.height && key_.metrics == FontMetrics::generation())
    return layout_;
  key_ = Key{text, fontSize, minFontSize, maxFontSize, bestFit, bold, richText, verticalOverflow,
             alignment, lineSpacing, rect, FontMetrics::generation()};

  TextLayoutSettings settings{key_.rect, fontSize, bestFit, minFontSize, maxFontSize, lineSpacing,
                              alignment, bold, richText, verticalOverflow};
  layout_.Build(text, settings, FontMetrics::Get());
  return layout_;
}

Color Text::GlyphColor(const TextGlyph& glyph) const {
  // A tag alpha of 0.5 on a label with alpha 0.5 gives 0.25 before tint.
  Color base = glyph.hasColor ? glyph.color.WithAlpha(glyph.color.a * color.a) : color;
  return base * tint;
}

}  // namespace korvath
