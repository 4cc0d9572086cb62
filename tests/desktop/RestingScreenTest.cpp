// A window that rests while nothing changes draws nothing: the main menu of a player with a
// hundred coins, whose pack badge sparkles for a moment and then rests, and a match waiting for
// the person's pick.
#include <gtest/gtest.h>

#include "ShellTestSupport.h"
#include "app/WindowMatch.h"
#include "engine/GameEngine.h"
#include "platform/desktop/CanvasRenderer.h"
#include "scene/MenuScene.h"

namespace korvath {
namespace {

class RestingScreenTest : public test::ShellTest {
 protected:
  // Whether a frame's picture differs from the one drawn just before it, as the window loop
  // decides whether to draw.
  bool Changing() {
    Runtime& runtime = host->runtime();
    CanvasRenderer& canvas = host->canvasRenderer();
    canvas.Prepare(runtime);
    host->Render();
    runtime.Tick(1.0 / 30);
    return canvas.Prepare(runtime);
  }
};

TEST_F(RestingScreenTest, TheMainMenuWithAHundredCoinsRestsOnceThePackBadgeHasSparkled) {
  ASSERT_TRUE(MainViewShown());
  user().SetCoins(100);
  menu().MainMenu();
  if (TopTitle() == "Buy Card Pack") Press("Okay");
  EXPECT_TRUE(Changing());  // the badge sparkles
  Frames(6 * 30);
  EXPECT_FALSE(Changing());
  EXPECT_FALSE(Changing());
}

// A match against the computer waiting for the person's pick: nothing moves once the deal is in.
TEST_F(RestingScreenTest, AMatchWaitingForThePersonsPickRests) {
  ASSERT_TRUE(StartComputerMatch("Normal"));
  GameEngine& engine = shell->match()->match().engine();
  for (int frame = 0; frame < 3000 && !(engine.state == StateEnum::STATE_PLACING && !engine.inputBlocked()); ++frame)
    Frames(1);
  ASSERT_FALSE(engine.inputBlocked());
  Frames(6 * 30);
  EXPECT_FALSE(Changing());
  EXPECT_FALSE(Changing());
}

// The window loop itself: once the picture has not changed for a while it ticks a few times a
// second instead of at the frame rate, until something changes.
TEST_F(RestingScreenTest, TheWindowLoopTicksSlowlyWhileTheMenuRests) {
  struct Stop : Component {
    void Start() override {
      Invoke(3, [this] { runtime().Quit(); });
    }
  };
  Frames(6 * 30);
  host->runtime().CreateObject("Stop")->AddComponent<Stop>();
  const long before = host->framesDrawn() + host->framesSkipped();
  host->Run();
  const long frames = host->framesDrawn() + host->framesSkipped() - before;
  const int beat = host->runtime().targetFrameRate();
  EXPECT_LT(frames, DesktopHost::kFramesBeforeResting + 3 * beat / 2) << "at " << beat << " frames a second";
  EXPECT_LE(host->framesDrawn(), 2);
}

}  // namespace
}  // namespace korvath
