// Every level played to its end headless against its computer, with a Normal and a Hard computer
// on the human seat (two seeds each), and its replay ending in the same state; bench_campaigns
// plays 50 seeds each.
#include <gtest/gtest.h>

#include <memory>

#include "app/HeadlessMatch.h"
#include "scripted/CampaignManager.h"
#include "tests/SourceTables.h"

using namespace korvath;

namespace {

TEST(CampaignLevelsPlayTest, EveryLevelPlaysToItsEndAndReplaysAlike) {
  const MatchTables* tables = test::SourceTables();
  ASSERT_TRUE(tables);
  int seed = 1;
  for (const std::string& levelID : CampaignManager::AllLevelIDs())
    for (SeatKind human : {SeatKind::Normal, SeatKind::Hard, SeatKind::Normal, SeatKind::Hard}) {
      SCOPED_TRACE(levelID + " seed " + std::to_string(seed));
      std::string record;
      MatchSummary played;
      {
        HeadlessMatch match(*tables);
        ASSERT_TRUE(match.PlayLevel(levelID, seed++, human)) << match.error();
        played = match.Summary();
        record = match.Record().ToJson();
      }
      EXPECT_EQ(played.level, levelID);
      HeadlessMatch replay(*tables);
      ASSERT_TRUE(replay.Replay(record)) << replay.error();
      EXPECT_EQ(replay.Summary().ToJson(), played.ToJson());
    }
}

TEST(CampaignLevelsPlayTest, AnUnknownLevelIsRefused) {
  const MatchTables* tables = test::SourceTables();
  ASSERT_TRUE(tables);
  HeadlessMatch match(*tables);
  EXPECT_FALSE(match.PlayLevel("newtricks_9", 1));
  EXPECT_TRUE(match.levelRefused());
  EXPECT_EQ(match.error(), "unknown campaign level newtricks_9");
}

}  // namespace
