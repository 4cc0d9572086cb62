/*
 * Runs the turn timer through simulated seconds and tests what it shows, when it runs out and what
 * a missed turn costs. StartTimer picks the drafting or combat time by the engine's state, so
 * state and times must be set before it is called. Stopping or pausing the timer keeps a turn from
 * running out. The last tests call the time-out handler and the choice of turn times directly,
 * without any clock.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/TimerFixture.h"

using namespace korvath;

namespace {

const Color kRed{1, 0, 0, 1};

class TimerTest : public TimerFixture {
 protected:
  // The time is set before StartTimer, which reads it to fill the text and the slider.
  void StartDraftingTimer(int seconds) {
    engine->state = StateEnum::STATE_PLACING;
    engine->_timePerTurn = seconds;
    engine->StartTimer();
  }
};

TEST_F(TimerTest, CountsDownInRealTimeAndRunsOut) {
  rt.SetTimeScale(0.5f);  // the turn's time is real time, whatever the animation speed
  StartDraftingTimer(30);
  EXPECT_EQ(engine->timeText->text, "30");
  EXPECT_TRUE(engine->timeText->gameObject().activeSelf());
  EXPECT_TRUE(engine->timeSlider->gameObject().activeSelf());

  host.RunSeconds(20.5);
  // The text rounds up: 9.5 seconds are left and it shows 10. The colour changes only once 9 is
  // shown.
  EXPECT_EQ(engine->timeText->text, "10");
  EXPECT_EQ(engine->timeSliderBackground->color, Color::White());
  EXPECT_NEAR(engine->timeSlider->value(), 1 - 20.5 / 30, 0.01);
  host.RunSeconds(0.7);
  EXPECT_EQ(engine->timeText->text, "9");
  EXPECT_EQ(engine->timeSliderBackground->color, kRed);  // blinks over the last ten seconds

  // 20.5 + 0.7 + 3.6 = 24.8 seconds have passed, so 5.2 are left and count as 6. The next 0.3
  // seconds leave 4.9, shown as 5, and the warning starts.
  host.RunSeconds(3.6);  // 24.8 s: 6 seconds left
  EXPECT_FALSE(WarningStarted());
  host.RunSeconds(0.3);  // 5 left
  EXPECT_TRUE(WarningStarted());
  EXPECT_FLOAT_EQ(audio->warningSource->volume(), 0.7f);

  EXPECT_FALSE(engine->OutOfTime());
  host.RunSeconds(5);
  EXPECT_TRUE(engine->OutOfTime());
  EXPECT_EQ(engine->timeText->text, "0");
  EXPECT_EQ(engine->timeSliderBackground->color, kRed);
  // The time-out is remembered by its turn number, and no turn has been taken yet.
  EXPECT_EQ(engine->_lastTurnRanOutOfTime, 0);
}

TEST_F(TimerTest, StoppedOrPausedTimersNeverRunOut) {
  StartDraftingTimer(30);
  host.RunSeconds(10);
  engine->StopTimer(true);
  EXPECT_EQ(engine->timeText->text, "Waiting for opponent");
  host.RunSeconds(40);
  EXPECT_FALSE(engine->OutOfTime());
  // The value -2 stands for no time-out so far.
  EXPECT_EQ(engine->_lastTurnRanOutOfTime, -2);

  // A disconnection pauses the timer at its next update; the shell resumes it on reconnection.
  StartDraftingTimer(30);
  menu->remotePlayerDisconnected = true;
  host.RunSeconds(40);
  EXPECT_FALSE(engine->OutOfTime());
  // Forty seconds would have used up the whole turn, but the pause came at the first update, so
  // all 30 are still there.
  EXPECT_EQ(engine->timeText->text, "30");
  menu->remotePlayerDisconnected = false;
  // Clearing the flag is not enough; the timer runs on only after this call, and then needs its
  // full 30 seconds.
  engine->UnpauseTimer();
  host.RunSeconds(30.1);
  EXPECT_TRUE(engine->OutOfTime());
  EXPECT_EQ(engine->_lastTurnRanOutOfTime, 0);

  engine->StopTimer(false);
  // Stopping also takes back a time-out that has already happened, and clears the text.
  EXPECT_FALSE(engine->OutOfTime());
  EXPECT_EQ(engine->timeText->text, "");
}

TEST_F(TimerTest, OnlyMatchmakingAndDisguisedGamesAreTimed) {
  menu->isOfflineGame = true;  // against the computer
  StartDraftingTimer(30);
  EXPECT_FALSE(engine->timeText->gameObject().activeSelf());
  EXPECT_FALSE(engine->timeSlider->gameObject().activeSelf());
  EXPECT_EQ(engine->_timeSequence, nullptr);
  host.RunSeconds(31);
  EXPECT_FALSE(engine->OutOfTime());

  // The game is still marked as offline here, so the disguise outweighs that flag.
  menu->isFakeMPGame = true;  // the disguised computer game is timed like an online one
  StartDraftingTimer(30);
  EXPECT_TRUE(engine->timeText->gameObject().activeSelf());
  EXPECT_NE(engine->_timeSequence, nullptr);
}

TEST_F(TimerTest, CombatTurnsUseTheCombatTime) {
  engine->state = StateEnum::STATE_COMBAT;
  engine->_timePerTurn = 30;
  engine->_timePerCombatTurn = 45;
  engine->StartTimer();
  EXPECT_EQ(engine->timeText->text, "45");
  // Well past the 30 seconds of a drafting turn, which shows that the combat time alone counts.
  host.RunSeconds(44);
  EXPECT_FALSE(engine->OutOfTime());
  host.RunSeconds(1.1);
  EXPECT_TRUE(engine->OutOfTime());
}

struct DraftCase {
  std::vector<int> timedOutTurns;
  int lastCounted;  // _lastTurnRanOutOfTime at the end
  int leftInTurn;   // -1: stays in the match
};

TEST_F(TimerTest, TwoDraftingTimeOutsInARowLeaveTheMatch) {
  // Turns 3 and 4 are neighbours, so the second time-out leaves the match, and the last counted
  // turn stays 3. Turns 3 and 5 are not, so 5 just replaces 3. The start value of -2 matters for
  // turn 0: with -1 it would look like the second in a row.
  const DraftCase cases[] = {
      {{3, 4}, 3, 4},
      {{3, 5}, 5, -1},
      {{0}, 0, -1},  // the first turn never counts as the second in a row
      {{0, 1}, 0, 1},
      {{2, 4, 5}, 4, 5},
  };
  for (const DraftCase& c : cases) {
    SCOPED_TRACE("last time-out in turn " + std::to_string(c.timedOutTurns.back()));
    // Has to clear both the remembered turn and the forfeiting flag, or a case would start with
    // the leave of the one before it.
    engine->Restart();
    engine->state = StateEnum::STATE_PLACING;
    int leftInTurn = -1;
    for (int turn : c.timedOutTurns) {
      engine->turnsTaken = turn;
      engine->OnRanOutOfTime();
      // Keeps the first turn after which the match was being forfeited; later turns do not
      // overwrite it.
      if (AnimationManager::FORFEITING && leftInTurn == -1) leftInTurn = turn;
    }
    EXPECT_EQ(engine->_lastTurnRanOutOfTime, c.lastCounted);
    EXPECT_EQ(leftInTurn, c.leftInTurn);
  }
}

struct TierCase {
  int ownGames;
  int remoteLevel;
  int turn;
  int combatTurn;
};

TEST_F(TimerTest, TurnTimesByExperience) {
  // The short times need at least 4 games of one's own and a remote level of 2 or more, so 3 games
  // or level 1 give the long ones. Level -1 does not count as a low level and gets the short
  // times.
  const TierCase cases[] = {
      {11, 3, 30, 45}, {11, 1, 45, 60}, {11, 0, 45, 60}, {0, 3, 45, 60},
      {3, 3, 45, 60},  {4, 3, 30, 45},  {10, 2, 30, 45}, {11, -1, 30, 45},
  };
  for (const TierCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.ownGames) + " games against level " + std::to_string(c.remoteLevel));
    // Solo and multiplayer games count together: 11 games are split into 5 and 6.
    menu->user.completedSoloGames = c.ownGames / 2;
    menu->user.completedMPGames = c.ownGames - c.ownGames / 2;
    engine->SetTimePerTurnByUserTier(c.remoteLevel);
    EXPECT_EQ(engine->_timePerTurn, c.turn);
    EXPECT_EQ(engine->_timePerCombatTurn, c.combatTurn);
  }
}

}  // namespace
