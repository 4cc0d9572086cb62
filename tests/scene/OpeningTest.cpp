/*
 * Steps a pass-and-play match through its opening and times when the large portrait hides and when
 * "Round 1" appears, to check that a phase pause separates them.
 */
#include <gtest/gtest.h>

#include "engine/AnimationManager.h"
#include "platform/ui/Text.h"
#include "tests/scene/LocalMatchFixture.h"

using namespace korvath;
using namespace korvath::scenetest;

namespace {

class OpeningTest : public LocalMatchFixture {};

// Times are read at frame ends, so each can be up to one 0.05 s step late; 400 frames cap the wait
// at 20 s.
TEST_F(OpeningTest, TheFirstRoundsPausesComeOneAfterTheOther) {
  step = 0.05;
  Make(LocalMatchKind::PassAndPlay, 4);
  match->Start();
  SceneObject& largeFace = *engine().GetPlayerByLocation(0)->rivalFaceLargeParent;
  double now = 0, portraitsSmall = -1, roundShown = -1;
  ASSERT_TRUE(largeFace.activeSelf());
  for (int frame = 0; frame < 400 && roundShown < 0; ++frame) {
    Step();
    now += step;
    if (portraitsSmall < 0 && !largeFace.activeSelf()) portraitsSmall = now;
    if (engine().statusText->text == "Round 1") roundShown = now;
    EXPECT_EQ(engine().turnsText->text, "Round 1/4") << "at " << now << " s";
  }
  // Both times start at -1 for "not seen"; an unset portrait time would add a second to the gap
  // below and could let it pass.
  ASSERT_GE(portraitsSmall, 0);
  ASSERT_GE(roundShown, 0);
  // The pause after the portraits starts once they are small, so "Round 1" comes a pause later.
  EXPECT_GE(roundShown - portraitsSmall, AnimationManager::PHASE_PAUSE_DELAY() - step);
}

}  // namespace
