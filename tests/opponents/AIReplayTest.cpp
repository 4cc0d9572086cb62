// The computer player cannot change a match it does not play: its picks and sacrifice searches
// draw nothing from the replayable generator and leave no trial behind.
#include "app/AutoSeats.h"
#include "app/MatchSummary.h"
#include "engine/MatchContext.h"
#include "shell/MainMenuManager.h"
#include "tests/SourceTables.h"
#include "tests/opponents/AIScene.h"

namespace korvath::aitest {
namespace {

// Plays the record again with the computer player on both seats: it is asked for every pick and
// searches at every war, but a replay applies the record's inputs only.
uint64_t ReplayWithComputers(const MatchTables& tables, const std::string& record, bool& ended) {
  HeadlessHost host;
  SilentAudioDevice audio(host.clock());
  IAudioDevice::SetCurrent(&audio);
  SpriteRegistry sprites;
  LocalMatch::Options options;
  options.kind = LocalMatchKind::Watch;
  options.tables = tables.cardsAndRivals;
  options.botNamesTable = tables.botNames;
  uint64_t hash = 0;
  {
    LocalMatch match(host.runtime(), sprites, options);
    match.context().storedRecord = record;
    AutoSeats::AddComputerPlayers(match.engine(), {SeatKind::Hard, SeatKind::Normal});
    match.menu().fromReplay = true;
    match.Start();
    for (int frame = 0; frame < 20000 && !match.ended(); ++frame) {
      host.clock().Advance(60);
      host.runtime().Tick(60);
    }
    ended = match.ended();
    hash = MatchSummary::StateHash(match.engine());
  }
  IAudioDevice::SetCurrent(nullptr);
  return hash;
}

TEST(AIReplayTest, AMatchEndsInTheSameStateWithAndWithoutTheComputersPendingSearches) {
  const MatchTables* tables = test::SourceTables();
  ASSERT_TRUE(tables);
  for (int32_t seed : {4, 9}) {
    std::string record;
    uint64_t played = 0;
    {
      HeadlessMatch match(*tables);
      ASSERT_TRUE(match.Play(seed)) << match.error();
      record = match.Record().ToJson();
      played = match.Summary().stateHash;
    }
    bool ended = false;
    EXPECT_EQ(ReplayWithComputers(*tables, record, ended), played) << seed;
    EXPECT_TRUE(ended) << seed;
  }
}

// A computer's match is a record like any other: its replay ends where it ended.
TEST(AIReplayTest, AComputersMatchReplaysToTheSameState) {
  const MatchTables* tables = test::SourceTables();
  ASSERT_TRUE(tables);
  HeadlessMatch match(*tables);
  ASSERT_TRUE(match.Play(6, {SeatKind::Hard, SeatKind::Normal})) << match.error();
  MatchSummary summary = match.Summary();
  HeadlessMatch again(*tables);
  ASSERT_TRUE(again.Play(6, {SeatKind::Hard, SeatKind::Normal})) << again.error();
  EXPECT_EQ(again.Summary().stateHash, summary.stateHash);
  HeadlessMatch replay(*tables);
  ASSERT_TRUE(replay.Replay(match.Record().ToJson())) << replay.error();
  EXPECT_EQ(replay.Summary().stateHash, summary.stateHash);
}

}  // namespace
}  // namespace korvath::aitest

namespace korvath::aitest {
namespace {

// Against the computer the match is no game of two people at one screen: the computer is asked
// after the person's every pick, and the match reaches its end.
TEST(AIVsComputerTest, AMatchAgainstTheComputerPlaysToItsEnd) {
  const MatchTables* tables = test::SourceTables();
  ASSERT_TRUE(tables);
  HeadlessHost host;
  SilentAudioDevice audio(host.clock());
  IAudioDevice::SetCurrent(&audio);
  SpriteRegistry sprites;
  LocalMatch::Options options;
  options.kind = LocalMatchKind::VsComputer;
  options.tables = tables->cardsAndRivals;
  options.botNamesTable = tables->botNames;
  options.seed = 8;
  {
    LocalMatch match(host.runtime(), sprites, options);
    AutoSeats::AddComputerPlayers(match.engine(), {SeatKind::Random, SeatKind::Normal});
    host.runtime().CreateObject("Person")->AddComponent<AutoSeats>();  // stands in for the person's clicks
    match.Start();
    for (int frame = 0; frame < 20000 && !match.ended(); ++frame) {
      host.clock().Advance(60);
      host.runtime().Tick(60);
    }
    EXPECT_TRUE(match.ended());
    EXPECT_FALSE(match.menu().isLocalFriendGame);
    EXPECT_TRUE(GameEngine::isPerceivedVsAIGame());
    EXPECT_EQ(match.engine().currentRound, 3);
  }
  IAudioDevice::SetCurrent(nullptr);
}

}  // namespace
}  // namespace korvath::aitest
