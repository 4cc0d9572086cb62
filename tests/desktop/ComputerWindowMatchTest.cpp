// The window's matches with the computer player: two Hard computers watched to the end, and the
// computer answering the person's pick.
#include <gtest/gtest.h>

#include "DesktopTestSupport.h"
#include "app/HeadlessMatch.h"
#include "app/WindowMatch.h"
#include "cards/Player.h"
#include "engine/GameEngine.h"
#include "opponents/AIPlayer.h"
#include "shell/MainMenuManager.h"
#include "tests/SourceTables.h"

namespace korvath {
namespace {

// The match is built on references to the host and the tables, so both must be there before a test
// creates it.
class ComputerWindowMatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DesktopOptions options;
    options.sound = false;
    host = test::MakeHost(options);
    // A fatal failure in SetUp keeps the test body from running, so the tests can dereference host
    // and tables unchecked.
    ASSERT_TRUE(host);
    tables = test::SourceTables();
    ASSERT_TRUE(tables);
  }
  void TearDown() override {
    // The match goes first because it was built on the host.
    match.reset();
    host.reset();
  }

  std::unique_ptr<DesktopHost> host;
  const MatchTables* tables = nullptr;
  std::unique_ptr<WindowMatch> match;
};

TEST_F(ComputerWindowMatchTest, TwoHardComputersPlayAWatchedMatchToItsStatistics) {
  match = std::make_unique<WindowMatch>(*host, *tables, LocalMatchKind::Watch, 12,
                                        SeatKinds{SeatKind::Hard, SeatKind::Hard});
  GameEngine& engine = match->match().engine();
  for (int location = 0; location < 2; ++location)
    EXPECT_EQ(engine.GetPlayerByLocation(location)->GetComponent<AIPlayer>()->difficulty, AIPlayer::AI_HARD);
  // Each frame advances one second, and the cap of 20000 frames turns a stuck match into a failed
  // expectation instead of a hang.
  for (int frame = 0; frame < 20000 && !match->match().ended(); ++frame) host->RunFrame(1.0);
  EXPECT_TRUE(match->match().ended());
  EXPECT_TRUE(match->match().statsDialog());
  EXPECT_TRUE(engine.aiOnlyGame());
}

TEST_F(ComputerWindowMatchTest, TheComputerAnswersThePersonsPick) {
  // Seat 0 is the person's although its kind reads Random: the check below finds no AIPlayer on
  // it.
  match = std::make_unique<WindowMatch>(*host, *tables, LocalMatchKind::VsComputer, 12,
                                        SeatKinds{SeatKind::Random, SeatKind::Normal});
  GameEngine& engine = match->match().engine();
  Player* person = engine.GetPlayerByLocation(0);
  Player* computer = engine.GetPlayerByLocation(1);
  EXPECT_FALSE(person->GetComponent<AIPlayer>());
  EXPECT_EQ(computer->GetComponent<AIPlayer>()->difficulty, AIPlayer::AI_NORMAL);
  // Placing alone is not enough, as input can still be blocked in that state. The wait gives up
  // after 2000 x 0.5 = 1000 seconds of match time.
  for (int frame = 0; frame < 2000 && !(engine.state == StateEnum::STATE_PLACING && !engine.inputBlocked()); ++frame)
    host->RunFrame(0.5);
  ASSERT_EQ(engine.state, StateEnum::STATE_PLACING);
  // The computer waits for the person.
  for (int frame = 0; frame < 20; ++frame) host->RunFrame(0.5);
  // Twenty frames of half a second, 10 seconds in all, have passed without a pick by the computer.
  EXPECT_EQ(computer->pendingCardSelection, Direction::NONE);
  person->BuyRandomCard();  // the click's input
  // Stops at the first frame that counts a turn, so two turns booked within one frame would fail
  // the check for exactly 1.
  for (int frame = 0; frame < 200 && engine.turnsTaken == 0; ++frame) host->RunFrame(0.5);
  EXPECT_EQ(engine.turnsTaken, 1);
}

}  // namespace
}  // namespace korvath
