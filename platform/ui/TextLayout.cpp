#include "platform/ui/TextLayout.h"

#include <algorithm>

#include "platform/ui/Utf8.h"

namespace korvath {

namespace {
constexpr float kEpsilon = 1e-3f;
}

void TextLayout::Build(std::string_view text, const TextLayoutSettings& s, const IFontMetrics& metrics) {
  glyphs_.clear();
  lines_.clear();
  fontSize_ = s.fontSize;
  fits_ = true;
  size_ = {};
  lineHeight_ = metrics.LineHeight(s.fontSize, s.bold);
  const float ascent = metrics.Ascent(s.fontSize, s.bold);
  const float maxWidth = s.rect.width;

  if (s.richText) {
    RichText::Parse(text, runs_);
  } else {
    runs_.assign(1, TextRun{0, text.size(), false, {}, false});
  }

  // Style and x of every byte; markup bytes get no width. Pen positions are line-relative.
  glyphs_.resize(text.size());
  std::vector<float>& advance = advance_;
  advance.assign(text.size(), 0);
  size_t runIndex = 0;
  for (size_t i = 0; i < text.size();) {
    while (runIndex < runs_.size() && runs_[runIndex].start + runs_[runIndex].length <= i) ++runIndex;
    bool inRun = runIndex < runs_.size() && runs_[runIndex].start <= i;
    if (!inRun) {
      ++i;  // markup
      continue;
    }
    const TextRun& run = runs_[runIndex];
    size_t first = i;
    uint32_t cp = Utf8::Decode(text, i);
    i = std::min(i, run.start + run.length);
    TextGlyph& g = glyphs_[first];
    g.codepoint = cp;
    g.bold = s.bold || run.bold;
    g.hasColor = run.hasColor;
    g.color = run.color;
    g.visible = cp != ' ' && cp != '\n' && cp != '\t';
    if (cp != '\n') advance[first] = metrics.Advance(cp, s.fontSize, g.bold);
    for (size_t k = first + 1; k < i; ++k) glyphs_[k] = TextGlyph{{}, 0, false, g.hasColor, g.color, g.bold, 0};
  }

  // Greedy wrapping. A word is a stretch of bytes without spaces or line breaks.
  std::vector<float>& penX = penX_;
  penX.assign(text.size(), 0);
  std::vector<int>& lineOf = lineOf_;
  lineOf.assign(text.size(), 0);
  int line = 0;
  float x = 0;
  bool lineHasWord = false;
  auto isBreak = [&](size_t i) { return glyphs_[i].codepoint == ' ' || glyphs_[i].codepoint == '\n'; };
  auto newLine = [&] {
    ++line;
    x = 0;
    lineHasWord = false;
  };
  for (size_t i = 0; i < text.size();) {
    if (glyphs_[i].codepoint == '\n') {
      penX[i] = x;
      lineOf[i] = line;
      ++i;
      newLine();
      continue;
    }
    if (glyphs_[i].codepoint == ' ') {
      penX[i] = x;
      lineOf[i] = line;
      x += advance[i];
      ++i;
      continue;
    }
    size_t end = i;
    float width = 0;
    while (end < text.size() && !isBreak(end)) width += advance[end++];
    if (x + width > maxWidth + kEpsilon && (lineHasWord || (x > 0 && width <= maxWidth + kEpsilon))) newLine();
    if (x + width > maxWidth + kEpsilon) fits_ = false;  // broken between characters
    for (; i < end; ++i) {
      if (advance[i] > 0 && x > 0 && x + advance[i] > maxWidth + kEpsilon) newLine();
      penX[i] = x;
      lineOf[i] = line;
      x += advance[i];
      lineHasWord = true;
    }
  }
  int lineCount = text.empty() ? 0 : line + 1;

  // Lines that fit the height (all with vertical overflow).
  const float step = lineHeight_ * s.lineSpacing;
  auto blockHeight = [&](int n) { return n > 0 ? lineHeight_ + static_cast<float>(n - 1) * step : 0.0f; };
  int kept = lineCount;
  if (!s.verticalOverflow)
    while (kept > 0 && blockHeight(kept) > s.rect.height + kEpsilon) --kept;
  if (kept < lineCount) fits_ = false;
  size_t keptBytes = text.size();
  for (size_t i = 0; i < text.size(); ++i)
    if (lineOf[i] >= kept) {
      keptBytes = i;
      break;
    }
  glyphs_.resize(keptBytes);

  lines_.resize(static_cast<size_t>(kept));
  for (size_t i = 0; i < keptBytes; ++i) {
    TextLine& l = lines_[static_cast<size_t>(lineOf[i])];
    if (l.glyphCount == 0) l.firstGlyph = static_cast<int>(i);
    l.glyphCount++;
    if (glyphs_[i].codepoint != ' ' && glyphs_[i].codepoint != '\n' && advance[i] > 0)
      l.width = std::max(l.width, penX[i] + advance[i]);
  }
  const float height = blockHeight(kept);
  const float top = s.rect.y + height + (s.rect.height - height) * AlignmentY(s.alignment);
  for (int n = 0; n < kept; ++n) {
    TextLine& l = lines_[static_cast<size_t>(n)];
    l.x = s.rect.x + (s.rect.width - l.width) * AlignmentX(s.alignment);
    l.top = top - static_cast<float>(n) * step;
    l.baseline = l.top - ascent;
    size_.x = std::max(size_.x, l.width);
  }
  size_.y = height;

  for (size_t i = 0; i < keptBytes; ++i) {
    TextGlyph& g = glyphs_[i];
    const TextLine& l = lines_[static_cast<size_t>(lineOf[i])];
    g.line = lineOf[i];
    float x0 = l.x + penX[i], x1 = x0 + advance[i];
    float y0 = l.top, y1 = l.top - lineHeight_;
    g.corners[0] = {x0, y0};
    g.corners[1] = {x1, y0};
    g.corners[2] = {x1, y1};
    g.corners[3] = {x0, y1};
  }
}

}  // namespace korvath
