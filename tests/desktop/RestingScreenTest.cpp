// A window that rests while nothing changes draws nothing: the main menu of a player with a
// hundred coins, whose pack badge sparkles for a moment and then rests.
#include <gtest/gtest.h>

#include "ShellTestSupport.h"
#include "platform/desktop/CanvasRenderer.h"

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

}  // namespace
}  // namespace korvath
