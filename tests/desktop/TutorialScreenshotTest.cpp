// A box with its arrows in each tutorial, drawn offscreen: the box sits on the screen with its
// text, and its arrows are drawn at the pieces it points to.
#include <SDL_image.h>

#include <algorithm>
#include <functional>

#include "DesktopTestSupport.h"
#include "app/BackendConnection.h"
#include "app/HeadlessMatch.h"
#include "app/TutorialDriver.h"
#include "engine/GameEngine.h"
#include "platform/files/FileStore.h"
#include "platform/ui/CanvasDrawList.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "presentation/FocusArrow.h"
#include "scene/TutorialMatch.h"
#include "scripted/TutorialManager.h"
#include "scripted/TutorialScreen.h"
#include "tests/SourceTables.h"

using namespace korvath;
using namespace korvath::test;

namespace {

constexpr double kFrame = 1.0 / 30;

// The upright box around an item's corners, which may be turned: (10,0), (20,10), (10,20), (0,10)
// give x 0, y 0, width 20, height 20. Starting from the first corner avoids any made-up limits.
Rect Bounds(const DrawItem& item) {
  float x0 = item.corners[0].x, x1 = x0, y0 = item.corners[0].y, y1 = y0;
  for (const Vec2& c : item.corners) x0 = std::min(x0, c.x), x1 = std::max(x1, c.x), y0 = std::min(y0, c.y), y1 = std::max(y1, c.y);
  return {x0, y0, x1 - x0, y1 - y0};
}

// Runs one tutorial per parameter: the first string is the tutorial's ID, the second the title of
// the box to stop at.
class TutorialScreenshotTest : public ::testing::TestWithParam<std::pair<const char*, const char*>> {
 protected:
  void SetUp() override {
    // Set before the host and the match are made, so what they save from the start goes to the
    // temporary folder.
    FileStore::SetPersistentFolder(save.path());
    DesktopOptions options;
    options.sound = false;
    host = MakeHost(options);
    // A fatal failure here skips the test body but not TearDown, which copes because resetting an
    // empty pointer does nothing.
    ASSERT_TRUE(host);
    const MatchTables* tables = test::SourceTables();
    ASSERT_TRUE(tables);
    TutorialMatch::Options tutorial;
    tutorial.tutorialID = GetParam().first;
    tutorial.tables = tables->cardsAndRivals;
    tutorial.botNamesTable = tables->botNames;
    match = std::make_unique<TutorialMatch>(host->runtime(), host->sprites(), std::move(tutorial));
    backend = std::make_unique<BackendConnection>(host->runtime(), "");
    match->Start();
  }
  // Backend and match were built on the host's runtime, so the host goes last.
  void TearDown() override {
    backend.reset();
    match.reset();
    host.reset();
  }

  // Declared first and therefore destroyed last, after everything that may still use the folder.
  TempDir save;
  std::unique_ptr<DesktopHost> host;
  std::unique_ptr<TutorialMatch> match;
  std::unique_ptr<BackendConnection> backend;
};

}  // namespace

TEST_P(TutorialScreenshotTest, ABoxWithItsArrows) {
  const std::string title = GetParam().second;
  GameEngine& engine = match->match().engine();
  // Played by the boxes until the box with the arrows is up, then a second for the arrows to fly in.
  auto boxUp = [&] {
    // There may be no box between two steps, hence the null check. A box with the right title that
    // only waits for a tap is played past.
    TutorialScreen* screen = TutorialManager::instance->currentScreen();
    return screen && screen->step->title == title && screen->step->doneTrigger != TutorialTrigger::TAP;
  };
  int frames = 0;
  for (; frames < 20000 && !boxUp(); ++frames) {
    TutorialDriver::PlayOneMove(engine);
    // Three frames of half a second hurry the match along, then one short frame: about 1.53 s of
    // game time for every four frames.
    host->RunFrame(frames % 4 == 0 ? kFrame : 0.5);
  }
  ASSERT_TRUE(boxUp()) << "no box " << title;
  // No moves are played from here on, so the box stays up while 45 frames, 1.5 s, pass.
  for (int i = 0; i < 45; ++i) host->RunFrame(kFrame);

  SurfacePtr shot = host->Capture();
  ASSERT_TRUE(shot);
  // The picture is written only when the variable names a folder; the checks below don't depend on
  // it.
  if (const char* dir = std::getenv("KORVATH_SCREENSHOTS"))
    IMG_SavePNG(shot.get(), (std::filesystem::path(dir) / ("tutorial-" + std::string(GetParam().first) + ".png")).string().c_str());
  CanvasDrawList drawn;
  drawn.Build(host->runtime());

  TutorialScreen& screen = *TutorialManager::instance->currentScreen();
  const Rect screenRect{0, 0, 1280, 720};
  const DrawItem* content = nullptr;
  std::vector<Rect> arrows;
  for (const DrawItem& item : drawn.items()) {
    if (item.graphic == screen.contentText.Get()) content = &item;
    // Any graphic drawn under a focus arrow counts, so an arrow made of several graphics adds
    // several boxes. That is why the count below is a minimum and not an exact match.
    if (item.graphic && item.graphic->gameObject().GetComponentInParent<FocusArrow>()) arrows.push_back(Bounds(item));
  }
  ASSERT_TRUE(content) << "the box's text is not drawn";
  Rect text = Bounds(*content);
  EXPECT_TRUE(text.x >= 0 && text.y >= 0 && text.x + text.width <= 1280 && text.y + text.height <= 720);
  // Looks for a backslash followed by the letter n, the two characters a table would hold, not for
  // a real line break.
  EXPECT_EQ(screen.contentText->text.find("\\n"), std::string::npos);  // line breaks made
  // One arrow for each piece that is there to point at, each on the screen.
  size_t targets = 0;
  // Targets marked with a ring, or whose object can't be found now, get no arrow and are not
  // counted.
  for (const TutorialFocusTargetPtr& target : screen.step->focusTargets)
    if (target->arrowNotRing && screen.GetFocusObject(*target)) ++targets;
  EXPECT_GE(targets, 3u);
  EXPECT_GE(arrows.size(), targets);
  for (const Rect& arrow : arrows) {
    // An arrow partly over the left or right edge passes: x -20 with width 50 ends at 30, still in
    // view.
    EXPECT_GT(arrow.x + arrow.width, screenRect.x);
    EXPECT_LT(arrow.x, screenRect.width);
  }
}

INSTANTIATE_TEST_SUITE_P(Tutorials, TutorialScreenshotTest,
                         ::testing::Values(std::pair{"basicsMerged", "Select a Card"}, std::pair{"war", "Assign Damage"},
                                           std::pair{"economy", "Economy"}),
                         [](const auto& info) { return std::string(info.param.first); });
