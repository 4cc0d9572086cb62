#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/FontMetrics.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"
#include "tests/platform/UiTestScene.h"

using namespace korvath;
using namespace korvath::uitest;

namespace {

struct RunView {
  std::string text;
  bool hasColor;
  Color color;
  bool bold;
  bool operator==(const RunView&) const = default;
};

std::vector<RunView> Runs(const std::string& source) {
  std::vector<TextRun> runs;
  RichText::Parse(source, runs);
  std::vector<RunView> out;
  for (const TextRun& r : runs) out.push_back({source.substr(r.start, r.length), r.hasColor, r.color, r.bold});
  return out;
}

const Color kRed{1, 0, 0, 1};
const Color kNone{};

TEST(UiRichText, ParsesNestedColourAndBold) {
  struct Case {
    std::string source;
    std::vector<RunView> runs;
  };
  const Case cases[] = {
      {"<color=#FF0000>red <b>bold</b></color> plain",
       {{"red ", true, kRed, false}, {"bold", true, kRed, true}, {" plain", false, kNone, false}}},
      {"<b>a<color=red>b<color=#0000FF80>c</color>d</color></b>",
       {{"a", false, kNone, true},
        {"b", true, kRed, true},
        {"c", true, {0, 0, 1, 128 / 255.0f}, true},
        {"d", true, kRed, true}}},
      // Tags without a partner, or that do not parse, stay text.
      {"<b>open", {{"<b>open", false, kNone, false}}},
      {"close</b>", {{"close</b>", false, kNone, false}}},
      {"<color=nocolour>x</color>", {{"<color=nocolour>x</color>", false, kNone, false}}},
      {"<b><color=red>x</b></color>", {{"<b>", false, kNone, false}, {"x</b>", true, kRed, false}}},
      {"a < b", {{"a < b", false, kNone, false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    EXPECT_EQ(Runs(c.source), c.runs);
  }
}

class UiTextLayout : public ::testing::Test {
 protected:
  Text* Label(Vec2 size, const std::string& content, int fontSize = 10) {
    SceneObject* o = scene.canvasObject->CreateChild("label");
    o->sizeDelta = size;
    Text* t = o->AddComponent<Text>();
    t->text = content;
    t->fontSize = fontSize;
    return t;
  }
  // Every drawn character lies in the rect (trailing spaces may hang over).
  static bool Inside(const Text& t) {
    Rect r = t.gameObject().rect();
    for (const TextGlyph& g : t.glyphs())
      for (const Vec2& p : g.corners)
        if (g.visible && (p.x < r.x - 1e-3f || p.x > r.x + r.width + 1e-3f || p.y < r.y - 1e-3f ||
                          p.y > r.y + r.height + 1e-3f))
          return false;
    return true;
  }
  UiScene scene;
};

// Fixed metrics: a character is 0.6 × size wide, a line 1.2 × size high.
TEST_F(UiTextLayout, WrapsAtWordsAndGivesEveryByteAQuad) {
  Text* t = Label({50, 100}, "aaa bbb ccc");
  ASSERT_EQ(t->lineCount(), 2);  // "aaa bbb " is 42 wide, "ccc" goes down
  ASSERT_EQ(t->glyphs().size(), t->text.size());
  const TextGlyph& c = t->glyphs()[8];
  EXPECT_EQ(c.line, 1);
  EXPECT_FLOAT_EQ(c.corners[0].x, -25);    // upper-left: the rect's left edge
  EXPECT_FLOAT_EQ(c.corners[0].y, 50 - 12);  // second line
  EXPECT_TRUE(Inside(*t));

  // A word longer than a line is broken between characters.
  Text* longWord = Label({30, 100}, "abcdefgh");
  EXPECT_EQ(longWord->lineCount(), 2);
  EXPECT_FALSE(longWord->layout().fits());
  EXPECT_TRUE(Inside(*longWord));
}

TEST_F(UiTextLayout, AlignsLinesInTheRect) {
  struct Case {
    Alignment alignment;
    Vec2 upperLeft;  // of the first glyph, "ab" is 12 × 12 in a 100 × 100 rect centred on the origin
  };
  const Case cases[] = {
      {Alignment::UpperLeft, {-50, 50}},   {Alignment::UpperRight, {38, 50}},
      {Alignment::MiddleCenter, {-6, 6}},  {Alignment::LowerCenter, {-6, -38}},
      {Alignment::LowerRight, {38, -38}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.alignment));
    Text* t = Label({100, 100}, "ab");
    t->alignment = c.alignment;
    EXPECT_EQ(t->glyphs()[0].corners[0], c.upperLeft);
  }
}

TEST_F(UiTextLayout, BestFitPicksTheLargestSizeThatFits) {
  struct Case {
    Vec2 size;
    std::string text;
    int minSize, maxSize, expected;
  };
  const Case cases[] = {
      {{60, 20}, "hello world", 5, 40, 9},     // one line: 11 × 0.6 × 9 ≤ 60, 1.2 × 9 ≤ 20
      {{60, 100}, "hello world", 5, 40, 20},   // two lines of 5: 5 × 0.6 × 20 ≤ 60
      {{60, 100}, "hello world", 5, 14, 14},   // capped by the maximum
      {{10, 10}, "hello world", 6, 40, 6},     // nothing fits: the minimum
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    Text* t = Label(c.size, c.text);
    t->bestFit = true;
    t->minFontSize = c.minSize;
    t->maxFontSize = c.maxSize;
    EXPECT_EQ(t->resolvedFontSize(), c.expected);
    if (t->layout().fits()) {
      EXPECT_TRUE(Inside(*t));
    }
  }
}

TEST_F(UiTextLayout, TruncatedLinesHaveNoQuadsAndLayoutFollowsChanges) {
  Text* t = Label({20, 25}, "aa bb cc");  // one word a line; two lines of 12 fit in 25
  EXPECT_EQ(t->lineCount(), 2);
  EXPECT_EQ(t->glyphs().size(), 6u);  // "aa bb " kept, "cc" dropped
  t->verticalOverflow = true;
  EXPECT_EQ(t->glyphs().size(), 8u);
  t->gameObject().sizeDelta = {100, 25};
  EXPECT_EQ(t->lineCount(), 1);
  t->text = "a\nb";
  EXPECT_EQ(t->lineCount(), 2);
}

TEST_F(UiTextLayout, InvisiblePlaceholderKeepsItsQuadAndLineSpacingMovesLines) {
  // An icon placeholder: the "o" at 19 is laid out like a letter but drawn fully transparent.
  const std::string token = "  <color=#00000000>o</color>  ";
  Text* t = Label({400, 100}, "x" + token + "y");
  const auto& glyphs = t->glyphs();
  ASSERT_EQ(glyphs.size(), t->text.size());
  const TextGlyph& o = glyphs[1 + 19];
  EXPECT_EQ(o.codepoint, uint32_t('o'));
  EXPECT_FLOAT_EQ(o.corners[0].x, -200 + 3 * 6);  // after "x" and two spaces; tags take no room
  EXPECT_FLOAT_EQ(o.corners[2].x - o.corners[0].x, 6);
  EXPECT_FLOAT_EQ(t->GlyphColor(o).a, 0);
  EXPECT_FALSE(glyphs[1 + 2].visible);  // tag bytes
  EXPECT_EQ(glyphs[1 + 2].corners[0], glyphs[1 + 2].corners[1]);

  Text* two = Label({100, 100}, "a\nb");
  two->lineSpacing = 1.25f;
  EXPECT_FLOAT_EQ(two->glyphs()[2].corners[0].y, 50 - 1.25f * 12);
}

TEST_F(UiTextLayout, InstalledMetricsChangeTheLayout) {
  struct Wide : IFontMetrics {
    float Advance(uint32_t, int size, bool bold) const override { return (bold ? 2.0f : 1.0f) * size; }
    float LineHeight(int size, bool) const override { return float(size); }
    float Ascent(int size, bool) const override { return 0.8f * float(size); }
  };
  Text* t = Label({100, 100}, "a<b>b</b>");
  EXPECT_FLOAT_EQ(t->glyphs()[4].corners[0].x, -50 + 6);
  FontMetrics::Set(std::make_shared<Wide>());
  EXPECT_FLOAT_EQ(t->glyphs()[4].corners[0].x, -50 + 10);
  EXPECT_FLOAT_EQ(t->glyphs()[4].corners[1].x - t->glyphs()[4].corners[0].x, 20);  // bold
  FontMetrics::Set(nullptr);
  EXPECT_FLOAT_EQ(t->glyphs()[4].corners[0].x, -50 + 6);
}

}  // namespace
