/*
 * Checks how short codes between dots in a label, such as ".g3.", turn into placeholder text with
 * an icon widget on top. Init converts the text and creates the icons at once, but the icons get
 * their places only after the text has been laid out, so tests of positions run a few frames
 * first. The label lists its icons in embeddedIcons, which is where the tests find them. Further
 * tests cover the text a card keeps, labels that are inactive, line spacing and text that does not
 * fit.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/presentation/PresentationScene.h"

using namespace korvath;
using namespace korvath::presentationtest;

namespace {

class IconInTextTest : public ::testing::Test {
 protected:
  PresentationScene scene;

  // Keeps the order of the label's icons but drops those that are not a Stat, such as a phase
  // icon. An empty result therefore doesn't mean that the label has no icons at all.
  static std::vector<Stat*> Stats(IconInText* icons) {
    std::vector<Stat*> stats;
    for (const Ref<Component>& icon : icons->embeddedIcons)
      if (auto* stat = dynamic_cast<Stat*>(icon.Get())) stats.push_back(stat);
    return stats;
  }
  static std::string Shown(Stat* stat) {
    // A widget without text shows nothing, whatever its amount. Otherwise a non-empty override
    // wins over the amount, which is how ".v?." comes to show "?".
    if (!stat->hasText) return "";
    if (auto text = stat->overrideText(); text && !text->empty()) return *text;
    return std::to_string(stat->amount());
  }
};

TEST_F(IconInTextTest, CodesBecomeIconsAndPlaceholders) {
  // Only the common rarity has a cost here. So ".s1." shows that cost, 25, and not its own digit,
  // while ".s9." finds no cost and shows no number.
  PresentationSeams::scienceCostOfRarity = [](RarityEnum rarity) -> std::optional<int> {
    return rarity == RarityEnum::RARITY_COMMON_CARD ? std::optional<int>(25) : std::nullopt;
  };
  struct Case {
    const char* text;
    const char* key;    // "-" for no icon
    const char* shown;  // the widget's text, "" when it shows no number
    const char* frame;
  };
  // The case of the letter changes the amount: ".G5." gives 15 and ".K5." gives 500, while ".k7."
  // stays 7. A blank in place of the digit leaves the number out, and ".gx." falls back to 0. The
  // unknown code ".q1." still loses its text to the placeholder but gets no icon.
  const Case cases[] = {
      {".g3.", "GOLD", "3", ""},
      {".g .", "GOLD", "", ""},
      {".gx.", "GOLD", "0", ""},
      {".G5.", "GOLD", "15", ""},
      {".K5.", "COINS", "500", ""},
      {".K .", "COINS", "", ""},
      {".k7.", "COINS", "7", ""},
      {".i2.", "INCOME", "2", ""},
      {".v?.", "VP", "?", ""},
      {".v4.", "VP", "4", ""},
      {".r?.", "", "?", "resourceFrame"},
      {".rI.", "rI", "", "resourceFrame"},
      {".ES.", "rS", "", "resourceEnemyFrame"},
      {".HI.", "rI", "", "resourceHaveFrame"},
      {".s1.", "SCIENCE", "25", ""},
      {".s .", "SCIENCE", "", ""},
      {".s9.", "SCIENCE", "", ""},
      {".g12.", "GOLD", "12", ""},
      {".c-1.", "CULTURE", "-1", ""},
      {".a .", "ATTACK", "", ""},
      {".d3.", "DURABILITY", "3", ""},
      {".wH.", "H", "", ""},
      {".q1.", "-", "", ""},
  };
  // The placeholder: two spaces, a transparent "o" at 19, two spaces; 30 characters.
  EXPECT_EQ(IconInText::_replaceToken, "  <color=#00000000>o</color>  ");
  // Two spaces and the 17 characters of the opening tag come before the letter, which puts it at
  // index 19. The letter, the 8 characters of the closing tag and two more spaces bring the length
  // to 30.
  EXPECT_EQ(IconInText::_replaceToken.size(), 30u);
  EXPECT_EQ(IconInText::_replaceToken[IconInText::_oIndex], 'o');
  for (const Case& c : cases) {
    // Words on both sides show that the code goes together with its two dots and that the text
    // around it is kept.
    IconInText* icons = scene.MakeLabel(std::string("Get ") + c.text + " now");
    icons->Init(nullptr, nullptr, false);
    EXPECT_EQ(icons->GetComponent<Text>()->text, "Get " + IconInText::_replaceToken + " now") << c.text;
    std::vector<Stat*> stats = Stats(icons);
    if (std::string(c.key) == "-") {
      EXPECT_TRUE(stats.empty()) << c.text;
      continue;
    }
    ASSERT_EQ(stats.size(), 1u) << c.text;
    EXPECT_EQ(stats[0]->spriteKey, c.key) << c.text;
    EXPECT_EQ(Shown(stats[0]), c.shown) << c.text;
    // The background is on only for rows that name a frame. Its sprite is compared just for those,
    // since a row without a frame makes no claim about it.
    EXPECT_EQ(stats[0]->bgImage->enabled(), std::string(c.frame) != "") << c.text;
    if (*c.frame) {
      EXPECT_EQ(stats[0]->bgImage->sprite, c.frame) << c.text;
    }
    // Being a child of the label puts the icon's local position in the same space as the text's
    // glyphs.
    EXPECT_EQ(stats[0]->gameObject().parent(), &icons->gameObject()) << c.text;
  }
}

TEST_F(IconInTextTest, TextWithoutCodesStaysAsWritten) {
  struct Case {
    const char* text;
    const char* converted;
  };
  // Dots alone don't make a code: sentence ends, a dot before a line break and an ellipsis all
  // stay. The last row does change, as a backslash followed by an n becomes a real line break,
  // while the real one in the same text is kept.
  const Case cases[] = {
      {"Ends. Then more.", "Ends. Then more."},
      {"Wait.\nNext", "Wait.\nNext"},
      {"Saving...", "Saving..."},
      {"Line\\nbreak and\nreal one", "Line\nbreak and\nreal one"},
  };
  for (const Case& c : cases) {
    IconInText* icons = scene.MakeLabel(c.text);
    icons->Init(nullptr, nullptr, false);
    EXPECT_EQ(icons->GetComponent<Text>()->text, c.converted) << c.text;
    EXPECT_TRUE(icons->embeddedIcons.empty()) << c.text;
  }
}

TEST_F(IconInTextTest, IconsSitOnTheirPlaceholdersOnceLaidOut) {
  IconInText* icons = scene.MakeLabel("Gain .g2. and then .v3. at the end");
  // Set before Init so that the placement takes it into account.
  icons->yOffset = 4;
  icons->Init(nullptr, nullptr, false);
  scene.host.RunFrames(2);
  const Text& text = *icons->GetComponent<Text>();
  std::vector<Stat*> stats = Stats(icons);
  ASSERT_EQ(stats.size(), 2u);
  // Moves past each placeholder once it is used, so the second stat is compared with the second
  // placeholder and not with the first again.
  size_t at = 0;
  for (Stat* stat : stats) {
    at = text.text.find(IconInText::_replaceToken, at);
    // Glyphs are looked up by position in the raw text, tag characters included, so the index
    // found in the string can be used directly.
    const TextGlyph& o = text.glyphs()[at + IconInText::_oIndex];
    EXPECT_EQ(text.text[at + IconInText::_oIndex], 'o');
    // Corners 0 and 2 lie opposite each other, so their mean is the letter's middle in x. In y the
    // icon sits at corner 2 plus the offset of 4 minus 1, that is 3 higher.
    Vec2 expected{(o.corners[0].x + o.corners[2].x) / 2, o.corners[2].y + 4 - 1};
    EXPECT_FLOAT_EQ(stat->gameObject().localPosition().x, expected.x);
    EXPECT_FLOAT_EQ(stat->gameObject().localPosition().y, expected.y);
    at += IconInText::_replaceToken.size();
  }
  EXPECT_LT(stats[0]->gameObject().localPosition().x, stats[1]->gameObject().localPosition().x);
}

// Inits within one frame are placed once, by the text of the last; a later Init places again.
TEST_F(IconInTextTest, IconsFollowTheTextOfTheLastInit) {
  IconInText* icons = scene.MakeLabel("Gain .g2.");
  const Text& text = *icons->GetComponent<Text>();
  // Reads the label's text and glyphs at the time of the call, so it gives the place for the
  // current text and is used only after the frames have run.
  auto placeholderX = [&text] {
    size_t at = text.text.find(IconInText::_replaceToken) + IconInText::_oIndex;
    const TextGlyph& o = text.glyphs()[at];
    return (o.corners[0].x + o.corners[2].x) / 2;
  };
  icons->Init(nullptr, nullptr, false);
  // Changed before any frame has run, so the first Init has not placed its icon yet. The longer
  // text moves the code to the right, and a position worked out from the old text would not match.
  icons->GetComponent<Text>()->text = "Then gain a lot more .g2.";
  icons->Init(nullptr, nullptr, true);
  scene.host.RunFrames(2);
  // One icon, not two: converting again replaces the icon from the first Init.
  ASSERT_EQ(Stats(icons).size(), 1u);
  EXPECT_FLOAT_EQ(Stats(icons)[0]->gameObject().localPosition().x, placeholderX());

  // Now the code comes first, so an icon left at its earlier place would be too far right.
  icons->GetComponent<Text>()->text = ".g2. first";
  icons->Init(nullptr, nullptr, true);
  scene.host.RunFrames(2);
  ASSERT_EQ(Stats(icons).size(), 1u);
  EXPECT_FLOAT_EQ(Stats(icons)[0]->gameObject().localPosition().x, placeholderX());
}

TEST_F(IconInTextTest, ACardKeepsItsConvertedTextAndOnlyPlacesAgain) {
  Card* card = scene.MakeCard(scene.menuCanvas, {});
  card->cardName = "Granary";
  IconInText* icons = scene.MakeLabel("Special: Get .v3. when an enemy is knocked out");
  icons->Init(nullptr, card, false);
  std::string converted = icons->GetComponent<Text>()->text;
  // The converted text is stored on the card, and that is what lets the next Init for the same
  // card skip the conversion.
  EXPECT_EQ(card->specialTextOverride, converted);
  // Kept to tell whether a later Init holds on to the same icon or makes a new one.
  Ref<Component> first = icons->embeddedIcons.at(0);

  icons->Init(nullptr, card, false);  // a redraw: no second conversion
  EXPECT_EQ(icons->embeddedIcons.size(), 1u);
  EXPECT_EQ(icons->embeddedIcons[0], first);

  // Undoes both sides, the text stored on the card and the state of the label, so the next Init
  // would start from nothing. The icon is switched off and not destroyed, which is why it can
  // still be asked below.
  icons->Reset();
  EXPECT_TRUE(card->specialTextOverride.empty());
  EXPECT_TRUE(icons->embeddedIcons.empty());
  EXPECT_FALSE(icons->_inited);
  EXPECT_FALSE(first->gameObject().activeSelf());  // back in its pool
}

TEST_F(IconInTextTest, AnInactiveLabelIsLeftUntilItIsShown) {
  IconInText* icons = scene.MakeLabel("Pay .g2.");
  icons->gameObject().SetActive(false);
  // Even with true as the last argument an inactive label is left alone. Since _inited stays false
  // too, the plain Init after it is shown does the whole conversion.
  icons->Init(nullptr, nullptr, true);
  EXPECT_EQ(icons->GetComponent<Text>()->text, "Pay .g2.");
  EXPECT_FALSE(icons->_inited);
  icons->gameObject().SetActive(true);
  icons->Init(nullptr, nullptr, false);
  EXPECT_EQ(Stats(icons).size(), 1u);
}

TEST_F(IconInTextTest, TwoLinesGetWiderSpacingAndThreeGoBack) {
  IconInText* icons = scene.MakeLabel("first line\nsecond line");
  // Must be on before Init, as the label's spacing is otherwise left out of this test's reach.
  icons->autoIncreaseLineSpacing = true;
  Text& text = *icons->GetComponent<Text>();
  icons->Init(nullptr, nullptr, true);
  scene.host.RunFrames(3);
  EXPECT_FLOAT_EQ(text.lineSpacing, 1.25f);
  // The spacing is at 1.25 by now, so this also shows that it is set back and not just left at its
  // default.
  text.text = "one\ntwo\nthree";
  icons->Init(nullptr, nullptr, true);
  scene.host.RunFrames(3);
  EXPECT_FLOAT_EQ(text.lineSpacing, 1.0f);
}

TEST_F(IconInTextTest, FindStatPrefersTheAmountAndReadsTheBonusAsAttack) {
  IconInText* icons = scene.MakeLabel(".a1. then .a2. and .g2.");
  icons->Init(nullptr, nullptr, false);
  std::vector<Stat*> stats = Stats(icons);
  ASSERT_EQ(stats.size(), 3u);
  // "abilityBonus" is looked up as "ATTACK", and the amount 2 picks the second icon. An amount
  // that no icon has, such as 7, or none at all gives the first icon of that kind. The kind itself
  // must match: "VP" finds nothing although the gold icon has the amount 2.
  EXPECT_EQ(icons->FindStat("abilityBonus", 2), stats[1]);
  EXPECT_EQ(icons->FindStat("ATTACK", 7), stats[0]);
  EXPECT_EQ(icons->FindStat("ATTACK", std::nullopt), stats[0]);
  EXPECT_EQ(icons->FindStat("VP", 2), nullptr);
  EXPECT_EQ(scene.MakeLabel("none")->FindStat("ATTACK", 1), nullptr);
}

TEST_F(IconInTextTest, APhaseCodeMakesAPhaseIconThatRemoveAllIconsDestroys) {
  PresentationSeams::phaseIndicatorTemplate = "PhaseIcon";
  IconInText* icons = scene.MakeLabel("Draws .pL. only");
  icons->Init(nullptr, nullptr, false);
  ASSERT_EQ(icons->embeddedIcons.size(), 1u);
  // A phase code makes a different widget, not a Stat, so the usual helper would not find it.
  auto* phase = dynamic_cast<CardPhaseIndicator*>(icons->embeddedIcons[0].Get());
  ASSERT_NE(phase, nullptr);
  EXPECT_EQ(phase->phase, PhaseEnum::PHASE_LATE);
  EXPECT_EQ(phase->image->sprite, "phaseLate");
  EXPECT_EQ(phase->TooltipText(), "Late Card: Draws in round 3");
  icons->RemoveAllIcons();
  // Unlike the stat that Reset sends back to its pool, this icon is destroyed. It is asked before
  // another frame runs.
  EXPECT_TRUE(phase->gameObject().destroyed());
}

TEST_F(IconInTextTest, TextRunningOutOfTheLabelLogsTheCardName) {
  Card* card = scene.MakeCard(scene.menuCanvas, {}, "Harbour");
  // One line high, and just too narrow for the placeholder's letter after the last word.
  IconInText* icons = scene.MakeLabel("Every card of the district .g1. more", {300, 30});
  icons->Init(nullptr, card, false);
  Text& text = *icons->GetComponent<Text>();
  // 27 characters come before the placeholder, so its letter is at 27 + 19 = 46.
  const size_t start = text.text.find(IconInText::_replaceToken);
  const size_t o = start + IconInText::_oIndex;
  bool narrowEnough = false;
  // Looks for a width that fits the font in use instead of relying on a fixed one. The text must
  // be cut after more than 27 * 3 / 4 = 20 characters but no later than the letter, so between 21
  // and 46 glyphs. The loop stops at the first such width and leaves the label at it.
  for (float width = 200; width < 600 && !narrowEnough; width += 5) {
    text.gameObject().SetSize({width, 30});
    size_t laidOut = text.glyphs().size();
    narrowEnough = laidOut > start * 3 / 4 && laidOut <= o;
  }
  // Without such a width the label would not be cut where the check below needs it.
  ASSERT_TRUE(narrowEnough);
  scene.host.RunFrames(6);
  EXPECT_TRUE(scene.Logged("Text overflowing this card Harbour"));
}

}  // namespace
