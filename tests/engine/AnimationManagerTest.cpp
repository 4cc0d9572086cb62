/*
 * Steps the tree of pending actions frame by frame and checks in which frame each action runs,
 * when a node counts as finished and when its root leaves the list. Tests add nodes through static
 * functions and then run frames; the nodes are walked in a pass during the frame, not when they
 * are added. Roots go in the order added, children one after another unless their parent is
 * parallel, and a live tween holds its node open. The speed flags are static, so the test that
 * sets one also sets it back.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/LogError.h"
#include "platform/tween/Tweens.h"
#include "tests/engine/EngineFixture.h"

using namespace korvath;

namespace {

class AnimationManagerTest : public EngineFixture {
 protected:
  int frame() const { return rt.time().frameCount; }
  size_t roots() const { return animations->rootPendingActions().size(); }
  // Runs frames until the condition holds; false after a limit.
  template <class F>
  bool RunUntil(F done, int limit = 200) {
    // The condition is asked before each frame, so one that already holds runs none, and again
    // after the last, so one met in the final frame still counts.
    for (int i = 0; i < limit && !done(); ++i) host.RunFrame();
    return done();
  }
};

TEST_F(AnimationManagerTest, AnEmptyRootCompletesAtTheNextPass) {
  PendingAction* root = AnimationManager::GetNewRootAction();
  // The root is listed as soon as it is made; only its completion waits for a frame.
  EXPECT_EQ(animations->rootPendingActions().front().get(), root);
  host.RunFrame();
  EXPECT_EQ(roots(), 0u);
}

// Children A (which adds a 0.5 s pause under its own node) and B, sequential or parallel.
TEST_F(AnimationManagerTest, SequentialAndParallelChildrenAroundAPause) {
  for (bool parallel : {false, true}) {
    PendingAction* node = AnimationManager::AddAction(nullptr, nullptr, parallel);
    int ranA = -1, ranB = -1, pauseKilled = -1;
    AnimationManager::AddAction(
        [&](PendingAction* self) {
          ranA = frame();
          // The pause hangs under A's own node, so A is unfinished until the pause's tween is
          // killed, though its action has long returned.
          AnimationManager::AddPause(0.5f, self)->tween->OnKill([&] { pauseKilled = frame(); });
        },
        node);
    AnimationManager::AddAction([&](PendingAction*) { ranB = frame(); }, node);

    int start = frame();
    host.RunFrame();
    EXPECT_EQ(ranA, start + 1) << parallel;
    // In sequence B must still be waiting here, shown by the untouched -1; in parallel it runs in
    // the same frame as A.
    EXPECT_EQ(ranB, parallel ? start + 1 : -1);
    ASSERT_TRUE(RunUntil([&] { return roots() == 0; })) << parallel;
    EXPECT_NEAR(pauseKilled - ranA, 30, 1);  // 0.5 s at 60 frames per second
    if (!parallel) {
      // A tween that ends in one frame releases its followers in the next. If A runs in frame 1
      // and the pause dies in frame 31, B runs in frame 32.
      EXPECT_EQ(ranB, pauseKilled + 1);
    }
    EXPECT_EQ(frame(), pauseKilled + 1);  // the node completes in the first pass after the pause
  }
}

TEST_F(AnimationManagerTest, PausingStopsTheWalkUntilCleared) {
  std::string order;
  PendingAction* first = AnimationManager::AddAction(nullptr, nullptr, true);
  // Pausing from inside an action takes effect as soon as that action returns, even among parallel
  // children.
  AnimationManager::AddAction([&](PendingAction*) { order += "A"; animations->paused = true; }, first);
  AnimationManager::AddAction([&](PendingAction*) { order += "B"; }, first);
  AnimationManager::AddAction([&](PendingAction*) { order += "C"; }, nullptr);
  host.RunFrames(3);
  EXPECT_EQ(order, "A");  // neither the parallel sibling nor the next root ran
  animations->paused = false;
  host.RunFrame();
  // The walk picks up where it stopped: A is not run again, and B and C both fit in the one frame.
  EXPECT_EQ(order, "ABC");
  EXPECT_EQ(roots(), 0u);
}

TEST_F(AnimationManagerTest, RootsAddedDuringAPassRunInThatPass) {
  bool firstStillListed = false;
  int ranLate = -1;
  PendingAction* first = AnimationManager::AddAction(
      [&](PendingAction*) {
        // Adds to the list of roots while that list is being walked, so the walk has to cope with
        // its growing.
        AnimationManager::AddAction(
            [&](PendingAction*) {
              ranLate = frame();
              firstStillListed = animations->rootPendingActions().front().get() == first;
            },
            nullptr);
      },
      nullptr);
  host.RunFrame();
  EXPECT_EQ(ranLate, frame());
  EXPECT_TRUE(firstStillListed);  // completed roots are dropped only after the walk
  EXPECT_EQ(roots(), 0u);
}

TEST_F(AnimationManagerTest, RemovingAllPendingActionsEndsThePass) {
  std::string order;
  AnimationManager::AddAction(
      [&](PendingAction*) {
        order += "A";
        // Drops every node, including the one whose action is running now, so the manager must not
        // rely on that node after the action returns. N is added to the emptied list and waits for
        // the next frame, since this pass is over.
        AnimationManager::RemoveAllPendingActions();
        AnimationManager::AddAction([&](PendingAction*) { order += "N"; }, nullptr);
      },
      nullptr);
  AnimationManager::AddAction([&](PendingAction*) { order += "dropped"; }, nullptr);
  host.RunFrame();
  EXPECT_EQ(order, "A");
  host.RunFrame();
  EXPECT_EQ(order, "AN");
  EXPECT_EQ(roots(), 0u);
}

TEST_F(AnimationManagerTest, ActiveNodesAreThoseBelowARoot) {
  PendingAction* root = AnimationManager::GetNewRootAction();
  PendingAction* pause = AnimationManager::AddPause(0.1f, root);
  // Hangs below the pause, two levels under the root, so the checks cover more than direct
  // children.
  PendingAction* after = AnimationManager::AddAction([](PendingAction*) {}, pause);
  EXPECT_FALSE(AnimationManager::IsActionActive(root));
  EXPECT_TRUE(AnimationManager::IsActionActive(pause));
  EXPECT_TRUE(AnimationManager::IsActionActive(after));
  EXPECT_EQ(after->FindRootAction(), root);
  EXPECT_TRUE(root->Contains(after));
  // Contains looks only below a node, so a node doesn't contain itself.
  EXPECT_FALSE(pause->Contains(pause));
  ASSERT_TRUE(RunUntil([&] { return roots() == 0; }));
}

TEST_F(AnimationManagerTest, ANodeWaitsForItsTweenUntilKilled) {
  float value = 0;
  TweenPtr endless = Tweens::To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 0.2f);
  // Loops without end. The 30 frames below make half a second, so a single 0.2 s run would be long
  // over and only the looping can hold the next action back.
  endless->SetLoops(-1);
  PendingAction* root = AnimationManager::GetNewRootAction();
  AnimationManager::AddTween(endless, root);
  bool after = false;
  AnimationManager::AddAction([&](PendingAction*) { after = true; }, root);
  host.RunFrames(30);
  EXPECT_FALSE(after);
  endless->Kill();
  host.RunFrame();
  EXPECT_TRUE(after);

  // Would take 5 s if waited for, yet the root is gone after one frame.
  TweenPtr dead = Tweens::To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 5.0f);
  dead->Kill();
  AnimationManager::AddTween(dead, nullptr);  // a dead tween is not waited for
  host.RunFrame();
  EXPECT_EQ(roots(), 0u);
}

TEST_F(AnimationManagerTest, AFailingActionDoesNotStallItsChain) {
  for (bool fatal : {true, false}) {
    std::string order;
    PendingAction* root = AnimationManager::GetNewRootAction();
    AnimationManager::AddAction(
        [&](PendingAction* self) {
          // Added before the action throws, so the child must survive the failure and still run
          // ahead of the next sibling.
          AnimationManager::AddAction([&](PendingAction*) { order += "child "; }, self);
          // One round logs an error with the flag set before the throw and the other only throws;
          // both must leave the same order.
          if (fatal) LogError::Log("broken chain", true);
          throw std::runtime_error("unexpected");
        },
        root);
    AnimationManager::AddAction([&](PendingAction*) { order += "next"; }, root);
    host.RunFrame();
    EXPECT_EQ(order, "child next") << fatal;  // in the same pass
    EXPECT_EQ(roots(), 0u);
  }
  EXPECT_TRUE(Logged("<color=red>broken chain #"));
  EXPECT_TRUE(Logged("unexpected"));
}

TEST_F(AnimationManagerTest, Durations) {
  EXPECT_FLOAT_EQ(AnimationManager::MOVE_DURATION(), 0.65f);
  EXPECT_FLOAT_EQ(AnimationManager::FLOATING_TEXT_DURATION(), 2.0f);
  AnimationManager::CATCHING_UP = true;
  // Catching up shortens a duration to a millionth, 0.65 to 0.65e-6, and not to zero.
  EXPECT_FLOAT_EQ(AnimationManager::MOVE_DURATION(), 0.65e-6f);
  menu->gameCanvas->SetEnabled(false);  // the menu's animations keep their speed
  EXPECT_FLOAT_EQ(AnimationManager::MOVE_DURATION(), 0.65f);
  menu->gameCanvas->SetEnabled(true);
  // Cleared before the next flag is set, so that each is measured alone; forfeiting shortens by
  // the same factor.
  AnimationManager::CATCHING_UP = false;
  AnimationManager::FORFEITING = true;
  EXPECT_FLOAT_EQ(AnimationManager::PHASE_TRANSITION_DURATION(), 1.5e-6f);
  AnimationManager::FORFEITING = false;
  engine->SetSpeed(0.5f, false);
  AnimationManager::MULTI_ANIMATION = true;
  // Works out as 0.65 x 0.5 x 0.75: the speed halves the duration and the flag takes off another
  // quarter.
  EXPECT_FLOAT_EQ(AnimationManager::MOVE_DURATION(), 0.24375f);
  AnimationManager::MULTI_ANIMATION = false;
  EXPECT_FLOAT_EQ(AnimationManager::COMBAT_POS_DURATION(), 0.25f);
}

}  // namespace
