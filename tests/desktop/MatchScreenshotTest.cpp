// The match on screen at three moments of a watched match, drawn offscreen and checked for what
// matters there rather than for exact pixels.
#include <SDL_image.h>

#include <algorithm>
#include <functional>

#include "DesktopTestSupport.h"
#include "app/HeadlessMatch.h"
#include "app/WindowMatch.h"
#include "cards/Card.h"
#include "cards/Counter.h"
#include "cards/District.h"
#include "cards/Player.h"
#include "cards/Stat.h"
#include "engine/DrawPool.h"
#include "engine/GameEngine.h"
#include "engine/GameStatRow.h"
#include "engine/GameStatsDialog.h"
#include "engine/PauseDialog.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasDrawList.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Text.h"
#include "presentation/DialogManager.h"
#include "presentation/FilterButton.h"
#include "presentation/IconInText.h"
#include "presentation/ReferenceSheet.h"
#include "presentation/SpriteReferences.h"
#include "presentation/Tooltip.h"
#include "presentation/TooltipManager.h"
#include "scene/PauseMenu.h"
#include "tests/SourceTables.h"

using namespace korvath;
using namespace korvath::test;

namespace {

// Runs a match with a fixed seed in an offscreen window until a condition holds, then records one
// frame twice: as pixels and as the list of graphics drawn with their corners. The checks join the
// two, taking a graphic's place from the list and the share of its colour from the pixels, and
// compare texts with the engine's own values. RunUntil therefore comes first, then Capture, then
// the checks, and frames run later need a new Capture before positions are read again. The tooltip
// test plays pass and play instead of a watched match, so it builds its own host and match.
constexpr int kSeed = 7;
constexpr double kFastFrame = 0.5;  // seconds a frame while hurrying to a moment
constexpr double kNormalFrame = 1.0 / 30;
const Rect kScreen{0, 0, 1280, 720};

// A negative amount shrinks the rect: -20 takes 20 off every side, so width and height lose 40
// each.
Rect Inflated(const Rect& r, float by) { return {r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by}; }
// Shared edges count as inside, so a rect is inside itself.
bool Inside(const Rect& inner, const Rect& outer) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
         inner.y + inner.height <= outer.y + outer.height;
}
// The comparisons are strict: neighbours that share just an edge do not overlap, and neither does
// the empty rect of an undrawn graphic with the screen.
bool Overlap(const Rect& a, const Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}
// Adding 0.5 before the cast rounds to the nearest value instead of down: 0.5 gives 127.5, then
// 128.
Rgb ToRgb(const Color& c) {
  return {static_cast<int>(c.r * 255 + 0.5f), static_cast<int>(c.g * 255 + 0.5f), static_cast<int>(c.b * 255 + 0.5f)};
}

// Each test gets a fresh host and a watched match with the same seed, and moves it on by itself;
// nothing runs between the frames a test asks for.
class MatchScreenshotTest : public ::testing::Test {
 protected:
  // When an ASSERT fails here, gtest skips the test's body but still calls TearDown, where
  // resetting an empty pointer does nothing.
  void SetUp() override {
    DesktopOptions options;
    options.sound = false;
    host = MakeHost(options);
    ASSERT_TRUE(host);
    const MatchTables* tables = test::SourceTables();
    ASSERT_TRUE(tables);
    match = std::make_unique<WindowMatch>(*host, *tables, LocalMatchKind::Watch, kSeed);
  }
  // The match was built on the host by reference, so it goes first; the other order would leave it
  // holding a destroyed host.
  void TearDown() override {
    match.reset();
    host.reset();
  }

  GameEngine& engine() { return match->match().engine(); }

  // Runs frames of dt seconds until the moment has come; false when it does not within the limit.
  bool RunUntil(const std::function<bool()>& moment, double dt, int maxFrames) {
    // The condition is asked before each frame and once more after the last, so a moment already
    // reached runs no frame and one reached by the final frame still counts.
    for (int frame = 0; frame < maxFrames; ++frame) {
      if (moment()) return true;
      host->RunFrame(dt);
    }
    return moment();
  }

  // Draws the screen, keeps the picture for the checks (and in $KORVATH_SCREENSHOTS/name.png
  // when that is set) and lists what was drawn.
  void Capture(const std::string& name) {
    shot = host->Capture();
    ASSERT_TRUE(shot);
    // The checks use one screen unit per pixel, so the rects of the draw list fit the picture at
    // exactly this size.
    ASSERT_EQ(shot->w, 1280);
    ASSERT_EQ(shot->h, 720);
    if (const char* dir = std::getenv("KORVATH_SCREENSHOTS"))
      IMG_SavePNG(shot.get(), (std::filesystem::path(dir) / (name + ".png")).string().c_str());
    // No frame runs between the picture and the list, so both describe the same state of the
    // scene.
    drawn.Build(host->runtime());
  }

  // The graphic as drawn this frame, or none when it was not drawn.
  const DrawItem* Drawn(const Graphic* graphic) const {
    // The result points into the list of the last Capture, so it must not be kept over the next
    // one.
    for (const DrawItem& item : drawn.items())
      if (item.graphic == graphic) return &item;
    return nullptr;
  }
  // The screen rect of a drawn graphic (empty when it was not drawn).
  Rect ScreenRect(const Graphic* graphic) const {
    // An undrawn graphic gives a rect at 0,0 without size. That still counts as inside the whole
    // screen, so tests ask Drawn as well where being visible matters.
    const DrawItem* item = Drawn(graphic);
    if (!item) return {};
    // The smallest upright rect around the four corners, which also holds for a graphic that is
    // turned or mirrored, where no corner can be taken for the lowest.
    float x0 = item->corners[0].x, x1 = x0, y0 = item->corners[0].y, y1 = y0;
    for (const Vec2& c : item->corners) {
      x0 = std::min(x0, c.x), x1 = std::max(x1, c.x), y0 = std::min(y0, c.y), y1 = std::max(y1, c.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
  }
  // The share of the picture's pixels inside the rect that show the colour.
  double Share(const Rect& rect, Rgb color, int tolerance = 12) const {
    int all = 0, near = 0;
    // Both ends are cut to whole pixels: x 10.6 with width 5 reads columns 10 to 14.
    for (int y = static_cast<int>(rect.y); y < static_cast<int>(rect.y + rect.height); ++y)
      for (int x = static_cast<int>(rect.x); x < static_cast<int>(rect.x + rect.width); ++x) {
        // Pixels outside the picture count neither way, so the share is that of the visible part.
        // With no pixel left the result is 0, which fails every "greater than" check.
        if (x < 0 || y < 0 || x >= shot->w || y >= shot->h) continue;
        Rgb p = PixelAt(shot.get(), x, y);
        ++all;
        // All three channels must be near at once; the true or false result adds 1 or 0.
        near += std::abs(p.r - color.r) <= tolerance && std::abs(p.g - color.g) <= tolerance &&
                std::abs(p.b - color.b) <= tolerance;
      }
    return all ? static_cast<double>(near) / all : 0;
  }
  // Asks the host's own sprites for the colour, so the expected value follows the art instead of
  // being written out in the tests.
  Rgb SpriteColor(const std::string& key) const { return ToRgb(host->sprites().Get(key, 40).color); }
  // Screen y grows upward here, so location 0 with y from 360 to 720 is the upper half and
  // location 1 the lower.
  Rect Half(int location) const { return {0, location == 0 ? 360.0f : 0.0f, 1280, 360}; }

  // A card in full view: inside its half, its face in the colour of its type.
  void ExpectCardShown(const Card& card, int location) {
    SCOPED_TRACE(card.cardName);
    Rect face = ScreenRect(card.cardImage.Get());
    // One pixel of slack, for a card whose edge lies on the border of its half.
    EXPECT_TRUE(Inside(face, Inflated(Half(location), 1))) << face.x << "," << face.y;
    EXPECT_NEAR(face.width, CardWidthOnScreen(card), 2);
    // The title and the numbers lie over the face and hide some of its colour, so less than a
    // third is enough.
    EXPECT_GT(Share(face, SpriteColor(SpriteReferences::GetSpriteKeyForTypeBG(card.type))), 0.3);
    const DrawItem* title = Drawn(card.titleText.Get());
    ASSERT_TRUE(title);
    EXPECT_EQ(card.titleText->text, card.cardName);
  }
  // The card's own scale is left out on purpose of the comparison: a card still growing or
  // enlarged does not match. A width of 100 under a parent scaled to 0.8 must show as 80.
  static float CardWidthOnScreen(const Card& card) {
    return card.gameObject().rect().width * card.gameObject().parent()->lossyScale().x;
  }
  // A number widget drawn with its icon and showing the value.
  void ExpectStatShown(const Stat& stat, const std::string& key, int value, const Rect& within) {
    SCOPED_TRACE(key + " " + std::to_string(value));
    Rect icon = ScreenRect(stat.icon.Get());
    EXPECT_TRUE(Inside(icon, within)) << icon.x << "," << icon.y;
    EXPECT_GT(Share(icon, SpriteColor(key), 16), 0.2);
    const Text* number = stat.counter->counterText.Get();
    // The text alone would also be right on a hidden widget, so the number must be in the draw
    // list too.
    EXPECT_TRUE(Drawn(number));
    EXPECT_EQ(number->text, std::to_string(value));
  }

  std::unique_ptr<DesktopHost> host;
  std::unique_ptr<WindowMatch> match;
  SurfacePtr shot;
  // Belongs together with shot: Capture renews both, and both are out of date as soon as another
  // frame changes the scene.
  CanvasDrawList drawn;
};

// Round one's first turn: both pools dealt, every card at rest in its slot.
TEST_F(MatchScreenshotTest, DraftingShowsBothPoolsFourCardsEachWithTheirCosts) {
  auto dealt = [this] {
    // The state changes before the cards have landed, so the rest of the condition waits for them.
    if (engine().state != StateEnum::STATE_PLACING) return false;
    for (Player* player : engine().orderedPlayers()) {
      std::vector<Card*> cards = player->currentDrawPool->GetCards();
      if (cards.size() != 4) return false;
      // At rest means within half a unit of the slot and at normal size; a card still on its way
      // would be measured in the wrong place.
      for (Card* card : cards)
        if ((card->gameObject().position() - card->gameObject().parent()->position()).Length() > 0.5f ||
            card->gameObject().localScale != Vec2{1, 1})
          return false;
    }
    return true;
  };
  // 1200 frames of 1/30 second give the deal 40 seconds of match time.
  ASSERT_TRUE(RunUntil(dealt, kNormalFrame, 1200));
  Capture("drafting");

  for (int location = 0; location < 2; ++location) {
    SCOPED_TRACE(location);
    DrawPool& pool = *engine().GetPlayerByLocation(location)->currentDrawPool;
    for (Direction slot : {Direction::UP, Direction::RIGHT, Direction::DOWN, Direction::LEFT}) {
      Card& card = *pool.GetCardByDirection(slot);
      ExpectCardShown(card, location);
      // The price must lie on this rect. It is the gold cost plus one for each resource, so a card
      // of 3 gold and two resources shows 5.
      Rect face = ScreenRect(card.cardImage.Get());
      // The price on the card, and one framed icon per resource in the row above it.
      ExpectStatShown(*card.costStat, "GOLD", card.goldCost() + static_cast<int>(card.resourceCosts().size()), face);
      std::vector<std::string> resources = card.resourceCosts();
      // Fatal when they differ, because the loop below uses one index for both lists.
      ASSERT_EQ(card.currentCostStats.size(), resources.size());
      // With y growing upward, y plus height is the card's top edge, so this strip of 40 stands
      // directly above the card.
      Rect row{face.x, face.y + face.height, face.width, 40};
      for (size_t i = 0; i < resources.size(); ++i) {
        Stat& icon = *card.currentCostStats[i];
        // The key is "r" and the resource's first letter: a resource called "Stone" would give
        // "rS".
        EXPECT_EQ(icon.spriteKey, "r" + resources[i].substr(0, 1));
        Rect at = ScreenRect(icon.icon.Get());
        EXPECT_TRUE(Inside(at, row)) << resources[i];
        EXPECT_GT(Share(at, SpriteColor(icon.spriteKey), 16), 0.2) << resources[i];
        EXPECT_TRUE(Drawn(icon.bgImage.Get())) << "the frame says who gets the payment";
      }
    }
  }
}

// War in round one: both districts full, the damage to place waiting beside them.
TEST_F(MatchScreenshotTest, CombatShowsBothDistrictsEightSlotsAndTheDamageToPlace) {
  // Reached in two steps: half-second frames hurry to the war, up to 200 seconds, then normal
  // frames watch for the damage widgets, up to 20 seconds.
  ASSERT_TRUE(RunUntil([this] { return engine().state == StateEnum::STATE_COMBAT; }, kFastFrame, 400));
  auto placing = [this] {
    for (Player* player : engine().orderedPlayers()) {
      // Both players need widgets, and each must be on screen; an empty list means the damage is
      // not laid out yet.
      if (player->damageStats.empty()) return false;
      for (const Ref<Stat>& stat : player->damageStats)
        if (!stat || !stat->gameObject().activeInHierarchy()) return false;
    }
    // Asked again at the end, so widgets seen after the war has moved on do not count.
    return engine().state == StateEnum::STATE_COMBAT;
  };
  ASSERT_TRUE(RunUntil(placing, kNormalFrame, 600));
  Capture("combat");

  for (int location = 0; location < 2; ++location) {
    SCOPED_TRACE(location);
    Player& player = *engine().GetPlayerByLocation(location);
    District& district = *player.district;
    std::vector<Rect> slots;
    for (int slot = 0; slot < 8; ++slot) {
      Card* card = district.GetCardForSlot(slot);
      ASSERT_TRUE(card) << "slot " << slot;
      ExpectCardShown(*card, location);
      slots.push_back(ScreenRect(card->cardImage.Get()));
      // Each slot is compared with the ones before it, so all 28 pairs of the eight are checked
      // once.
      for (int other = 0; other < slot; ++other)
        EXPECT_FALSE(Overlap(slots[slot], slots[other])) << slot << " " << other;
    }
    // The pools are away; the damage widgets stand where they were, with their values.
    for (Card* card : player.currentDrawPool->GetCards())
      EXPECT_FALSE(Overlap(ScreenRect(card->cardImage.Get()), kScreen));
    Rect area = Half(location);
    area.x = 640 + 60;  // right of the district
    // Together with the line above this leaves x from 700 to 1120, while the height stays that of
    // the player's half.
    area.width = 420;
    // Widget i shows damage i, so the two lists must be in the same order.
    for (size_t i = 0; i < player.damageStats.size(); ++i)
      ExpectStatShown(*player.damageStats[i], "ATTACK", player.damageValues[i], area);
  }
}

// The end: the statistics dialog over the match, a row per statistic.
TEST_F(MatchScreenshotTest, TheStatisticsDialogShowsEveryRowForBothPlayers) {
  ASSERT_TRUE(RunUntil([this] { return match->match().ended(); }, kFastFrame, 4000));
  host->RunFrames(3);  // the dialog lays itself out
  Capture("statistics");

  GameStatsDialog& dialog = *match->match().statsDialog();
  Rect panel = ScreenRect(dialog.gameObject().FindChild("Background")->GetComponent<Graphic>());
  EXPECT_TRUE(Inside(panel, kScreen));
  // Taking 20 off each side keeps the border out of the count, and half is enough because the rows
  // of text cover part of the panel.
  EXPECT_GT(Share(Inflated(panel, -20), {237, 230, 209}, 6), 0.5) << "a light panel";
  EXPECT_TRUE(Drawn(dialog.titleText.Get()));
  // The expected title comes from the match's own title function and result, so the test holds for
  // whichever player wins.
  EXPECT_EQ(dialog.titleText->text,
            LocalMatch::GameOverTitle(*match->match().result(), engine().GetLocalPlayer()->playerName(),
                                      engine().GetRemotePlayer()->playerName(), false));
  EXPECT_EQ(dialog.player0Text->text, engine().GetLocalPlayer()->playerName());
  EXPECT_EQ(dialog.player1Text->text, engine().GetRemotePlayer()->playerName());
  EXPECT_TRUE(Drawn(dialog.buttonText.Get()));
  EXPECT_EQ(dialog.buttonText->text, "Okay");

  std::vector<GameStatRow*> rows = dialog.rowParent->GetComponentsInChildren<GameStatRow>();
  std::vector<std::string> expected;
  // This statistic gets no row in the dialog, so it is left out of the expected labels; the others
  // keep the engine's order.
  for (const std::string& label : engine().stats.orderedLabels)
    if (label != GameStats::STAT_OTHER_VP) expected.push_back(label);
  // Must stop the test when it fails: the loop reads expected at every row's index.
  ASSERT_EQ(rows.size(), expected.size());
  // Starts at the panel's top edge. Each label's top must be at or below the bottom of the one
  // before, with half a unit of slack, and its own bottom becomes the next limit.
  float above = panel.y + panel.height;
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(expected[i]);
    GameStatRow& row = *rows[i];
    Rect label = ScreenRect(row.labelText.Get());
    EXPECT_TRUE(Inside(label, panel));
    EXPECT_LE(label.y + label.height, above + 0.5f) << "rows run down the panel in order";
    above = label.y;
    EXPECT_EQ(row.labelText->text, expected[i]);
    const GameStat& stat = engine().stats.GetGameStat(expected[i]);
    // Column 0 holds player 0's value and column 1 player 1's, in the same order as the names
    // above the rows.
    for (int column = 0; column < 2; ++column) {
      EXPECT_TRUE(Inside(ScreenRect(row.valueTexts[column].Get()), panel));
      EXPECT_EQ(row.valueTexts[column]->text, std::to_string(stat.values[column]));
    }
  }
}

}  // namespace

namespace {

// Once the match has started and the players draft.
bool InputOpen(GameEngine& engine) {
  // The state can be right before the menu button is there, so the button is tested for null and
  // then for being visible.
  return engine.state == StateEnum::STATE_PLACING && engine.menuButton && engine.menuButton->activeInHierarchy();
}

}  // namespace

// The pause dialog over the match, and the question its Forfeit button asks.
TEST_F(MatchScreenshotTest, EscapePausesAndForfeitAsksFirst) {
  ASSERT_TRUE(RunUntil([this] { return InputOpen(engine()); }, kNormalFrame, 1200));
  EventSystem& events = *EventSystem::For(host->runtime());
  events.KeyDown(Key::Escape);
  // A frame between press and release lets the press be handled while the key is still down.
  host->RunFrames(1);
  events.KeyUp(Key::Escape);
  SceneObject& pause = engine().pauseDialog->gameObject();
  ASSERT_TRUE(pause.activeInHierarchy());
  Capture("pause");
  Rect panel = ScreenRect(pause.FindChild("Panel")->GetComponent<Graphic>());
  EXPECT_TRUE(Inside(panel, kScreen));
  for (const char* button : {"Resume", "Rules", "Sound", "Music", "Quit"}) {
    SCOPED_TRACE(button);
    SceneObject* object = pause.FindDescendant(button);
    ASSERT_TRUE(object);
    EXPECT_TRUE(Inside(ScreenRect(object->GetComponent<Graphic>()), panel));
    EXPECT_TRUE(Drawn(object->GetComponentInChildren<Text>()));
  }
  // The host was made with sound off, yet both labels read On: they do not follow that option.
  EXPECT_EQ(pause.FindDescendant("Sound")->GetComponentInChildren<Text>()->text, "Sound: On");
  EXPECT_EQ(pause.FindDescendant("Music")->GetComponentInChildren<Text>()->text, "Music: On");

  // Forfeit: a question on top, the match goes on.
  pause.FindDescendant("Quit")->GetComponent<Button>()->onClick.Invoke();
  host->RunFrames(2);
  Dialog* question = DialogManager::instance->gameDialogsParent->GetComponentInChildren<Dialog>();
  ASSERT_TRUE(question);
  Capture("forfeit");
  EXPECT_EQ(question->titleText->text, PauseMenu::CONFIRM_TITLE);
  EXPECT_TRUE(Drawn(question->titleText.Get()));
  EXPECT_TRUE(Drawn(question->button1->gameObject().GetComponentInChildren<Text>()));
  EXPECT_TRUE(Drawn(question->button2->gameObject().GetComponentInChildren<Text>()));
  EXPECT_EQ(question->button2->gameObject().GetComponentInChildren<Text>()->text, "Forfeit");
  Rect box = ScreenRect(question->backgroundImage.Get());
  EXPECT_TRUE(Inside(box, kScreen));
  // Asking the question must not end the match by itself.
  EXPECT_FALSE(match->match().ended());
  // Escape answers "not now" and then closes the pause dialog too.
  events.KeyDown(Key::Escape);
  host->RunFrames(2);
  events.KeyUp(Key::Escape);
  EXPECT_FALSE(DialogManager::instance->gameDialogsParent->GetComponentInChildren<Dialog>());
  EXPECT_FALSE(match->match().ended());
}

// The rules sheet from the pause dialog, readable at 1280×720.
TEST_F(MatchScreenshotTest, TheRulesSheetShowsItsTabsPagesAndSampleCards) {
  ASSERT_TRUE(RunUntil([this] { return InputOpen(engine()); }, kNormalFrame, 1200));
  engine().TogglePauseDialog();
  host->RunFrames(1);
  engine().pauseDialog->gameObject().FindDescendant("Rules")->GetComponent<Button>()->onClick.Invoke();
  host->RunFrames(4);  // the icons are placed over a few frames
  // The sheet takes the place of the pause dialog rather than lying over it.
  EXPECT_FALSE(engine().pauseDialog->gameObject().activeInHierarchy());
  ReferenceSheet* sheet = ReferenceSheet::instance;
  ASSERT_TRUE(sheet);
  ASSERT_TRUE(sheet->gameObject().activeInHierarchy());
  Capture("rules");

  Rect panel = ScreenRect(sheet->gameObject().FindChild("Panel")->GetComponent<Graphic>());
  EXPECT_TRUE(Inside(panel, kScreen));
  std::vector<FilterButton*> tabs = sheet->filterButtonsParent->GetComponentsInChildren<FilterButton>();
  // One tab for each page, so a page added without its tab fails here.
  ASSERT_EQ(static_cast<int>(tabs.size()), sheet->contentParent->ChildCount());
  // The selected button is shared by all filter buttons; opening the sheet must set it to the
  // first tab.
  EXPECT_EQ(FilterButton::selected, tabs[0]);
  for (FilterButton* tab : tabs) {
    EXPECT_TRUE(Inside(ScreenRect(tab->buttonImage.Get()), panel)) << tab->displayName;
    EXPECT_TRUE(Drawn(tab->text.Get())) << tab->displayName;
  }
  EXPECT_NE(tabs[0]->buttonImage->color, tabs[1]->buttonImage->color) << "the selected tab stands out";

  // Only the first page, its text at a readable size, every icon code turned into an icon on it.
  SceneObject* page = sheet->contentParent->GetChild(0);
  EXPECT_TRUE(page->activeInHierarchy());
  EXPECT_FALSE(sheet->contentParent->GetChild(1)->activeInHierarchy());
  Text* text = page->FindChild("Text")->GetComponent<Text>();
  EXPECT_GE(text->resolvedFontSize(), 18);
  Rect textArea = ScreenRect(text);
  EXPECT_TRUE(Inside(textArea, panel));
  EXPECT_EQ(text->text.find(".g3."), std::string::npos);
  auto* icons = text->GetComponent<IconInText>();
  ASSERT_FALSE(icons->embeddedIcons.empty());
  for (const Ref<Component>& icon : icons->embeddedIcons) {
    ASSERT_TRUE(icon);
    const Stat* stat = dynamic_cast<const Stat*>(icon.Get());
    // Embedded icons can be components of other types, for which the cast gives null; the position
    // is checked for the Stat ones.
    if (!stat) continue;
    // An icon may stand out a little past the lines of text, so 12 units are allowed around them.
    EXPECT_TRUE(Inside(ScreenRect(stat->icon.Get()), Inflated(textArea, 12))) << stat->spriteKey;
  }

  // The card page: the sample card and both rivals.
  tabs.back()->HandleClick();
  host->RunFrames(2);
  Capture("rules-cards");
  Card* sample = sheet->cardParent->GetComponentInChildren<Card>();
  ASSERT_TRUE(sample);
  EXPECT_EQ(sample->titleText->text, "Name");
  // Measured after the second Capture: the list of the first page does not hold this card.
  const Rect face = ScreenRect(sample->cardImage.Get());
  EXPECT_TRUE(Inside(face, panel));
  // Its attack, culture and armor side by side along the card's bottom, each on the card.
  std::vector<Rect> stats;
  for (const Stat* stat : {sample->attStat.Get(), sample->culStat.Get(), sample->durStat.Get()}) {
    stats.push_back(ScreenRect(stat->icon.Get()));
    EXPECT_TRUE(Drawn(stat->counter->counterText.Get())) << stat->spriteKey;
    EXPECT_TRUE(Inside(stats.back(), face)) << stat->spriteKey;
    EXPECT_TRUE(Inside(ScreenRect(stat->counter->counterText.Get()), face)) << stat->spriteKey;
  }
  // Comparing neighbours is enough for three icons standing in a row: attack with culture, then
  // culture with armor.
  EXPECT_FALSE(Overlap(stats[0], stats[1]));
  EXPECT_FALSE(Overlap(stats[1], stats[2]));
  EXPECT_EQ(sheet->rivalCardParent1->ChildCount(), 1);
  EXPECT_EQ(sheet->rivalCardParent2->ChildCount(), 1);

  // Escape closes the sheet.
  EventSystem& events = *EventSystem::For(host->runtime());
  events.KeyDown(Key::Escape);
  host->RunFrames(1);
  events.KeyUp(Key::Escape);
  EXPECT_FALSE(sheet->gameObject().activeInHierarchy());
}

// Pass and play: the mouse rests on a card the player cannot pay for, and the tooltip tells why.
TEST(TooltipScreenshotTest, RestingOnACardExplainsItBesideIt) {
  DesktopOptions options;
  options.sound = false;
  std::unique_ptr<DesktopHost> host = MakeHost(options);
  ASSERT_TRUE(host);
  const MatchTables* tables = test::SourceTables();
  ASSERT_TRUE(tables);
  auto match = std::make_unique<WindowMatch>(*host, *tables, LocalMatchKind::PassAndPlay, kSeed);
  GameEngine& engine = match->match().engine();
  // The state alone is not enough, as input can still be blocked while the players draft. The loop
  // can also end at its limit, which the ASSERT after it catches.
  for (int frame = 0; frame < 2000 && !(engine.state == StateEnum::STATE_PLACING && !engine.inputBlocked()); ++frame)
    host->RunFrame(kNormalFrame);
  ASSERT_FALSE(engine.inputBlocked());
  Player& player = *engine.GetPlayerByLocation(1);
  // Adding the negative of the whole amount leaves zero: with 3 gold it adds -3.
  player.gold->Add(nullptr, -player.gold->amount());  // nothing in the pool is affordable now
  Card& card = *player.currentDrawPool->GetCardByDirection(Direction::UP);
  // The "Cannot Afford" tip depends on this, so a card that costs nothing has to stop the test
  // here and not at the texts.
  ASSERT_FALSE(card.CanAfford());

  EventSystem& events = *EventSystem::For(host->runtime());
  // The pointer works in screen coordinates, so the position is converted. Aiming at a text inside
  // the card also checks that a child of the card brings up the card's tip.
  Vec2 at = Canvas::WorldToScreen(host->runtime(), card.specialText->gameObject().position());
  events.PointerMove(PointerEventData::kMouse, at);
  host->RunFrame(kNormalFrame);
  ASSERT_FALSE(TooltipManager::instance->IsShowing()) << "not before the delay";
  // 15 more frames make 16 in all, about 0.53 seconds of rest, while after the first one, 0.03
  // seconds, no tip may show.
  for (int frame = 0; frame < 15; ++frame) host->RunFrame(kNormalFrame);
  ASSERT_TRUE(TooltipManager::instance->IsShowing());

  SurfacePtr shot = host->Capture();
  if (const char* dir = std::getenv("KORVATH_SCREENSHOTS"))
    IMG_SavePNG(shot.get(), (std::filesystem::path(dir) / "tooltip.png").string().c_str());
  CanvasDrawList drawn;
  drawn.Build(host->runtime());
  // Works as the fixture's ScreenRect does, for a test that stands outside the fixture: the
  // upright bounds of the first matching item, or an empty rect.
  auto rectOf = [&](const Graphic* graphic) {
    for (const DrawItem& item : drawn.items())
      if (item.graphic == graphic) {
        float x0 = item.corners[0].x, x1 = x0, y0 = item.corners[0].y, y1 = y0;
        for (const Vec2& c : item.corners)
          x0 = std::min(x0, c.x), x1 = std::max(x1, c.x), y0 = std::min(y0, c.y), y1 = std::max(y1, c.y);
        return Rect{x0, y0, x1 - x0, y1 - y0};
      }
    return Rect{};
  };
  std::vector<Tooltip*> boxes = TooltipManager::instance->gameTooltipList->GetComponentsInChildren<Tooltip>();
  // Fatal when it differs, since both boxes are read by index next.
  ASSERT_EQ(boxes.size(), 2u);  // a title and a sentence
  EXPECT_EQ(boxes[0]->text->text, "Cannot Afford");
  EXPECT_EQ(boxes[1]->text->text, "Select this card to get 3 Gold and generate Waste");
  Rect cardRect = rectOf(card.cardImage.Get());
  for (Tooltip* box : boxes) {
    Rect r = rectOf(box->bgImage.Get());
    EXPECT_TRUE(Inside(r, kScreen));
    EXPECT_FALSE(Overlap(r, cardRect)) << "beside the card, not over it";
    EXPECT_GE(box->text->resolvedFontSize(), 12);
    Rect words = rectOf(box->text.Get());
    EXPECT_TRUE(Inside(words, Inflated(r, 1)));
  }

  // A press puts the tips away, so the press still picks the card.
  events.PointerDown(PointerEventData::kMouse, at);
  // Press and release get a frame each, so the tips react to the press before the release arrives.
  host->RunFrame(kNormalFrame);
  events.PointerUp(PointerEventData::kMouse, at);
  host->RunFrame(kNormalFrame);
  EXPECT_FALSE(TooltipManager::instance->IsShowing());
  // The choice is kept as the card's slot, the same direction the card was fetched with. Not being
  // able to pay does not stop the card from being picked.
  EXPECT_EQ(player.pendingCardSelection, Direction::UP);
  // Destroys the match while its host is still alive. The engine, player and card references end
  // with it, so nothing may read them after this line.
  match.reset();
}
