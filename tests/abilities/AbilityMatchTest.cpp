#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/HeadlessMatch.h"
#include "cards/Player.h"
#include "engine/GameEngine.h"
#include "tests/SourceTables.h"

namespace korvath {
namespace {

// Whole matches with the card table's abilities firing: the replay of each match's record ends
// in the same state and prints the same summary. Eight blocks of 25 seeds, run side by side.
class AbilityMatchTest : public ::testing::TestWithParam<int> {};

TEST_P(AbilityMatchTest, MatchesWithAbilitiesReplayExactly) {
  constexpr int kBlock = 25;
  int activated = 0;
  for (int32_t seed = 1 + GetParam() * kBlock; seed <= (GetParam() + 1) * kBlock; ++seed) {
    SCOPED_TRACE(seed);
    std::string summary;
    std::string record;
    {
      HeadlessMatch match(test::SourceTablesOrEmpty());
      ASSERT_TRUE(match.Play(seed)) << match.error();
      summary = match.Summary().ToJson();
      record = match.Record().ToJson();
      for (Player* player : GameEngine::instance->orderedPlayers())
        activated += GameEngine::instance->stats.GetStat(GameStats::STAT_ABILITY_USED, player);
    }
    HeadlessMatch replay(test::SourceTablesOrEmpty());
    ASSERT_TRUE(replay.Replay(record)) << replay.error();
    EXPECT_EQ(replay.Summary().ToJson(), summary);
  }
  EXPECT_GT(activated, kBlock);  // abilities fired in these matches
}

INSTANTIATE_TEST_SUITE_P(TwoHundredSeeds, AbilityMatchTest, ::testing::Range(0, 8));

}  // namespace
}  // namespace korvath
