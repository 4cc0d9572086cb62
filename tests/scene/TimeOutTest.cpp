#include <gtest/gtest.h>

#include "engine/AnimationManager.h"
#include "platform/ui/Text.h"
#include "shell/MainMenuManager.h"
#include "tests/scene/LocalMatchFixture.h"

using namespace korvath;
using namespace korvath::scenetest;

namespace {

// The turn timer of a timed match on the real match scene: the seat on top never moves by itself,
// so every one of its moves is a time-out's; the seat below picks at once.
class TimeOutTest : public LocalMatchFixture {
 protected:
  void StartTimedMatch(int seed) {
    Make(LocalMatchKind::Watch, seed);
    match->menu().isFakeMPGame = true;  // the disguised game has a turn timer
    match->Start();
  }

  Player& top() const { return *engine().GetPlayerByLocation(0); }
  Player& bottom() const { return *engine().GetPlayerByLocation(1); }

  // Steps until the engine waits for a move of the top seat, letting the bottom seat pick.
  bool WaitForTopSeat(StateEnum state) {
    for (int frame = 0; frame < 4000 && !match->ended(); ++frame) {
      Step();
      GameEngine& e = engine();
      if (e.inputBlocked() || e.state != state) continue;
      if (state == StateEnum::STATE_PLACING && bottom().pendingCardSelection == Direction::NONE) bottom().BuyRandomCard();
      bool topToMove = state == StateEnum::STATE_PLACING ? !top().selectionReady : !top().DoneWithCombat();
      if (topToMove && e._timeSequence) return true;
    }
    return false;
  }

  // The inputs of the top seat (net id 0) that a time-out sent.
  int TopInputs(RemoteCallType type) const {
    int n = 0;
    for (const ReplayLog::LogEntry& entry : engine().replayLog.log) n += entry.pnid == 0 && entry.d.t == type;
    return n;
  }
};

TEST_F(TimeOutTest, ADraftingTimeOutPicksAtRandomAndTheSecondInARowLeavesTheMatch) {
  StartTimedMatch(5);
  ASSERT_TRUE(WaitForTopSeat(StateEnum::STATE_PLACING));
  EXPECT_EQ(engine()._timePerTurn, 30);
  host.clock().Advance(29);
  host.runtime().Tick(29);
  EXPECT_EQ(TopInputs(RemoteCallType::TYPE_SWIPE), 0);
  for (int frame = 0; frame < 6; ++frame) Step();
  EXPECT_EQ(TopInputs(RemoteCallType::TYPE_SWIPE), 1);  // the random pick went out as an input
  EXPECT_EQ(engine()._lastTurnRanOutOfTime, 0);

  // The next turn runs out too: the seat on top leaves the match.
  ASSERT_TRUE(WaitForTopSeat(StateEnum::STATE_PLACING));
  EXPECT_EQ(engine().turnsTaken, 1);
  host.clock().Advance(31);
  host.runtime().Tick(31);
  for (int frame = 0; frame < 200 && !match->ended(); ++frame) Step();
  EXPECT_EQ(TopInputs(RemoteCallType::TYPE_LEFT_GAME), 1);
  ASSERT_TRUE(match->ended());
  EXPECT_EQ(match->result(), GameResult::FORFEIT);
}

TEST_F(TimeOutTest, ACombatTimeOutPlacesEveryDamageByRandomSacrifices) {
  StartTimedMatch(8);  // a seed whose first war sends the top seat damage
  // The top seat drafts by itself (no time-outs) until the war.
  for (int frame = 0; frame < 20000 && engine().state != StateEnum::STATE_COMBAT; ++frame) {
    Step();
    if (engine().inputBlocked() || engine().state != StateEnum::STATE_PLACING) continue;
    for (Player* side : {&top(), &bottom()})
      if (side->pendingCardSelection == Direction::NONE) side->BuyRandomCard();
  }
  ASSERT_TRUE(WaitForTopSeat(StateEnum::STATE_COMBAT));
  int swipesBefore = TopInputs(RemoteCallType::TYPE_SWIPE);
  host.clock().Advance(46);
  host.runtime().Tick(46);
  for (int frame = 0; frame < 40 && !top().DoneWithCombat(); ++frame) Step();
  EXPECT_TRUE(top().DoneWithCombat());
  EXPECT_GT(TopInputs(RemoteCallType::TYPE_SWIPE), swipesBefore);  // each sacrifice an input
  EXPECT_EQ(TopInputs(RemoteCallType::TYPE_LEFT_GAME), 0);
}

}  // namespace
