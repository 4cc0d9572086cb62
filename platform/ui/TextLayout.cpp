/*
 * Turns text into positioned glyphs in three passes that share member arrays. Style decodes the
 * bytes once, Wrap assigns each byte a line and a pen position for one font size and may run many
 * times, and Place turns the last Wrap into lines and corners. Place also cuts off the glyphs of
 * dropped lines, so Wrap can't be repeated after it without a new Style.
 */
#include "platform/ui/TextLayout.h"

#include <algorithm>

#include "platform/ui/Utf8.h"

namespace korvath {

namespace {
constexpr float kEpsilon = 1e-3f;
}

void TextLayout::Build(std::string_view text, const TextLayoutSettings& s, const IFontMetrics& metrics) {
  Style(text, s);
  int size = s.fontSize;
  if (s.bestFit) {
    // The largest size that fits; the smallest when none does. Only wrapping depends on the size.
    int lo = std::max(1, std::min(s.minFontSize, s.maxFontSize)), hi = std::max(lo, s.maxFontSize);
    size = lo;
    // Binary search, relying on a smaller size fitting whenever a larger one does. For sizes 10 to
    // 40 it tries 25 first; if that fits, 33 is next, otherwise 17.
    while (lo <= hi) {
      int mid = lo + (hi - lo) / 2;
      if (Wrap(s, mid, metrics)) {
        size = mid;
        lo = mid + 1;
      } else {
        hi = mid - 1;
      }
    }
  }
  // Place reads the arrays of the last Wrap. When the search ended on a size that failed, they
  // must be refilled for the chosen one.
  if (!s.bestFit || fontSize_ != size) Wrap(s, size, metrics);  // the last size tried is often the one
  Place(s, metrics);
}

void TextLayout::Style(std::string_view text, const TextLayoutSettings& s) {
  if (s.richText) {
    RichText::Parse(text, runs_);
  } else {
    // One run over the whole text, so no byte counts as markup.
    runs_.assign(1, TextRun{0, text.size(), false, {}, false});
  }

  // Markup bytes stay default glyphs: no character, no width.
  glyphs_.clear();
  glyphs_.resize(text.size());
  charStarts_.clear();
  size_t runIndex = 0;
  for (size_t i = 0; i < text.size();) {
    while (runIndex < runs_.size() && runs_[runIndex].start + runs_[runIndex].length <= i) ++runIndex;
    // Runs are walked in ascending order along with i; a byte in a gap between them is markup.
    bool inRun = runIndex < runs_.size() && runs_[runIndex].start <= i;
    if (!inRun) {
      ++i;  // markup
      continue;
    }
    const TextRun& run = runs_[runIndex];
    size_t first = i;
    uint32_t cp = Utf8::Decode(text, i);
    // Keeps a character from reaching past the end of its run.
    i = std::min(i, run.start + run.length);
    TextGlyph& g = glyphs_[first];
    g.codepoint = cp;
    g.bold = s.bold || run.bold;
    g.hasColor = run.hasColor;
    g.color = run.color;
    g.visible = cp != ' ' && cp != '\n' && cp != '\t';
    charStarts_.push_back(first);
    // Continuation bytes take the style of their character but codepoint 0, and being absent from
    // charStarts_ they get no advance.
    for (size_t k = first + 1; k < i; ++k) glyphs_[k] = TextGlyph{{}, 0, false, g.hasColor, g.color, g.bold, 0};
  }
}

bool TextLayout::Wrap(const TextLayoutSettings& s, int fontSize, const IFontMetrics& metrics) {
  const size_t n = glyphs_.size();
  fontSize_ = fontSize;
  fits_ = true;
  lineHeight_ = metrics.LineHeight(fontSize, s.bold);
  const float maxWidth = s.rect.width;

  // Pen positions are line-relative.
  std::vector<float>& advance = advance_;
  advance.assign(n, 0);
  // Line breaks keep an advance of 0, as do markup and continuation bytes.
  for (size_t c : charStarts_)
    if (glyphs_[c].codepoint != '\n') advance[c] = metrics.Advance(glyphs_[c].codepoint, fontSize, glyphs_[c].bold);

  // Greedy wrapping. A word is a stretch of bytes without spaces or line breaks.
  std::vector<float>& penX = penX_;
  penX.assign(n, 0);
  std::vector<int>& lineOf = lineOf_;
  lineOf.assign(n, 0);
  int line = 0;
  float x = 0;
  bool lineHasWord = false;
  auto isBreak = [&](size_t i) { return glyphs_[i].codepoint == ' ' || glyphs_[i].codepoint == '\n'; };
  auto newLine = [&] {
    ++line;
    x = 0;
    lineHasWord = false;
  };
  for (size_t i = 0; i < n;) {
    if (glyphs_[i].codepoint == '\n') {
      penX[i] = x;
      lineOf[i] = line;
      ++i;
      newLine();
      continue;
    }
    // A space never starts a new line, so trailing spaces may run past the right edge.
    if (glyphs_[i].codepoint == ' ') {
      penX[i] = x;
      lineOf[i] = line;
      x += advance[i];
      ++i;
      continue;
    }
    // Markup bytes have codepoint 0 and no width, so a tag inside a word neither splits nor widens
    // it.
    size_t end = i;
    float width = 0;
    while (end < n && !isBreak(end)) width += advance[end++];
    // With a width of 100, a word of 50 after a word ending at 60 moves down. After leading spaces
    // alone, a word moves only if it fits a whole line; one of 120 stays and is split here.
    if (x + width > maxWidth + kEpsilon && (lineHasWord || (x > 0 && width <= maxWidth + kEpsilon))) newLine();
    if (x + width > maxWidth + kEpsilon) fits_ = false;  // broken between characters
    for (; i < end; ++i) {
      // Requiring x > 0 puts at least one character on a line even when the rect is narrower than
      // it. Zero-width bytes don't wrap, which keeps continuation bytes beside their character.
      if (advance[i] > 0 && x > 0 && x + advance[i] > maxWidth + kEpsilon) newLine();
      penX[i] = x;
      lineOf[i] = line;
      x += advance[i];
      lineHasWord = true;
    }
  }
  // A final line break opens an empty line that counts: "a" followed by a break makes two lines.
  int lineCount = n == 0 ? 0 : line + 1;

  // Lines that fit the height (all with vertical overflow).
  keptLines_ = lineCount;
  // Drops lines from the bottom. With a line height of 20 and spacing of 1.5, three lines need 20
  // + 2 * 30 = 80, so a rect 60 high keeps two, which need 50.
  if (!s.verticalOverflow)
    while (keptLines_ > 0 && BlockHeight(keptLines_, s) > s.rect.height + kEpsilon) --keptLines_;
  if (keptLines_ < lineCount) fits_ = false;
  return fits_;
}

void TextLayout::Place(const TextLayoutSettings& s, const IFontMetrics& metrics) {
  const int kept = keptLines_;
  const std::vector<float>& advance = advance_;
  const std::vector<float>& penX = penX_;
  const std::vector<int>& lineOf = lineOf_;
  const float ascent = metrics.Ascent(fontSize_, s.bold);
  const float step = lineHeight_ * s.lineSpacing;
  size_t keptBytes = glyphs_.size();
  // Line numbers never decrease along the text, so everything from the first byte on a dropped
  // line can go.
  for (size_t i = 0; i < glyphs_.size(); ++i)
    if (lineOf[i] >= kept) {
      keptBytes = i;
      break;
    }
  glyphs_.resize(keptBytes);

  lines_.clear();
  lines_.resize(static_cast<size_t>(kept));
  for (size_t i = 0; i < keptBytes; ++i) {
    TextLine& l = lines_[static_cast<size_t>(lineOf[i])];
    if (l.glyphCount == 0) l.firstGlyph = static_cast<int>(i);
    l.glyphCount++;
    // Spaces don't extend the width themselves, so trailing ones don't shift an aligned line;
    // inner ones count through the pen position of what follows.
    if (glyphs_[i].codepoint != ' ' && glyphs_[i].codepoint != '\n' && advance[i] > 0)
      l.width = std::max(l.width, penX[i] + advance[i]);
  }
  size_ = {};
  const float height = BlockHeight(kept, s);
  // Y grows upwards. For a rect from -50 to 50, a block 20 high and a factor of 0.5, top is -50 +
  // 20 + 40 = 10, which centres the block on 0.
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
    // The box is one line height tall whatever the line spacing, which only moves the lines apart.
    float y0 = l.top, y1 = l.top - lineHeight_;
    g.corners[0] = {x0, y0};
    g.corners[1] = {x1, y0};
    g.corners[2] = {x1, y1};
    g.corners[3] = {x0, y1};
  }
}

float TextLayout::BlockHeight(int lines, const TextLayoutSettings& s) const {
  return lines > 0 ? lineHeight_ + static_cast<float>(lines - 1) * (lineHeight_ * s.lineSpacing) : 0.0f;
}

}  // namespace korvath
