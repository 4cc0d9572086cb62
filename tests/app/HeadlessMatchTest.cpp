/*
 * Plays whole matches in process through HeadlessMatch and checks that a seed decides a match and
 * that the record of a match replays to the same state. A test calls Play or Replay first and only
 * then reads Summary, Record or error from the same object. Some tests also look at the players
 * and tables through GameEngine::instance and GameData::instance, which they do while the match is
 * still in scope. Values needed for a later comparison are copied out before that.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>
#include <string>

#include "app/HeadlessMatch.h"
#include "cards/Card.h"
#include "cards/District.h"
#include "cards/GameData.h"
#include "cards/Player.h"
#include "engine/GameEngine.h"
#include "tests/SourceTables.h"

using namespace korvath;

namespace {

TEST(HeadlessMatchTest, TheSameSeedPlaysTheSameMatch) {
  // The strings outlive the two blocks, so the first match is destroyed before the second is built
  // and nothing of it is at hand when seed 42 is played again.
  std::string first, second;
  {
    HeadlessMatch match(test::SourceTablesOrEmpty());
    ASSERT_TRUE(match.Play(42)) << match.error();
    first = match.Summary().ToJson();
  }
  {
    HeadlessMatch match(test::SourceTablesOrEmpty());
    ASSERT_TRUE(match.Play(42)) << match.error();
    second = match.Summary().ToJson();
  }
  EXPECT_EQ(first, second);
  HeadlessMatch other(test::SourceTablesOrEmpty());
  ASSERT_TRUE(other.Play(43)) << other.error();
  EXPECT_NE(other.Summary().ToJson(), first);
}

TEST(HeadlessMatchTest, AReplayOfTheRecordReproducesTheMatch) {
  std::string record;
  MatchSummary played;
  {
    HeadlessMatch match(test::SourceTablesOrEmpty());
    ASSERT_TRUE(match.Play(7)) << match.error();
    played = match.Summary();
    record = match.Record().ToJson();
  }
  HeadlessMatch replay(test::SourceTablesOrEmpty());
  ASSERT_TRUE(replay.Replay(record)) << replay.error();
  MatchSummary replayed = replay.Summary();
  // The hash is checked by itself first, so a failure shows whether the states parted or only some
  // other part of the summary.
  EXPECT_EQ(replayed.stateHash, played.stateHash);
  EXPECT_EQ(replayed.ToJson(), played.ToJson());
  EXPECT_EQ(replay.Record().ToJson(), record);  // the same inputs applied in the same order
}

TEST(HeadlessMatchTest, AReplaySetsBothSidesUpFromTheRecord) {
  std::optional<ReplayLog::LogForSerializing> record;
  {
    HeadlessMatch match(test::SourceTablesOrEmpty());
    ASSERT_TRUE(match.Play(8)) << match.error();
    record = match.Record();
  }
  // Both fields are changed by hand after the match, so the replayed players can have these values
  // only from the record. The replay must still reach an end with the changed rival.
  record->netPlayer0Rival = "kubra";
  record->netPlayer1Name = "Rosa";
  HeadlessMatch replay(test::SourceTablesOrEmpty());
  ASSERT_TRUE(replay.Replay(record->ToJson())) << replay.error();
  EXPECT_EQ(GameEngine::instance->GetPlayerByPlayerNetID(0)->rivalID, "kubra");
  EXPECT_EQ(GameEngine::instance->GetPlayerByPlayerNetID(1)->playerName(), "Rosa");
}

TEST(HeadlessMatchTest, ARecordThatStopsEarlyEndsNoMatch) {
  HeadlessMatch replay(test::SourceTablesOrEmpty());
  EXPECT_FALSE(replay.Replay(ReplayLog::storedRecord));  // the built-in record: seed and start only
  EXPECT_EQ(replay.error(), "the record ends before the match does");
  HeadlessMatch refused(test::SourceTablesOrEmpty());
  // This one is readable JSON but has no entries at all. Only the presence of an error is checked,
  // so its wording is free to change.
  EXPECT_FALSE(refused.Replay(R"({"log": []})"));
  EXPECT_FALSE(refused.error().empty());
}

TEST(HeadlessMatchTest, ARecordOfManyQueuedTapsIsPlayedInALoop) {
  // 20,000 taps wait in the queue, each accepting input again at once, and then the seat leaves.
  ReplayLog::LogForSerializing record;
  record.netPlayer0Name = "Player 1";
  record.netPlayer1Name = "Player 2";
  // An entry holds its id, the seat it comes from and the input itself: type, direction and a
  // number, which for the seed entry is the seed 9. The ids run on without a gap.
  record.log.push_back({0, 0, {RemoteCallType::TYPE_SEED, Direction::NONE, 9}});
  record.log.push_back({1, 0, {RemoteCallType::TYPE_START_GAME, Direction::NONE, 0}});
  // Ids 2 to 20001 make 20,000 taps. A replay that handled each tap inside the handling of the one
  // before would go 20,000 calls deep here.
  for (int i = 2; i < 20002; ++i) record.log.push_back({i, 0, {RemoteCallType::TYPE_SWIPE, Direction::TAP, 0}});
  record.log.push_back({20002, 1, {RemoteCallType::TYPE_LEFT_GAME, Direction::NONE, 0}});
  HeadlessMatch replay(test::SourceTablesOrEmpty());
  ASSERT_TRUE(replay.Replay(record.ToJson())) << replay.error();
  // One seed, one start, 20,000 taps and one leave: 1 + 1 + 20000 + 1 = 20003.
  EXPECT_EQ(replay.Summary().inputs, 20003);
  EXPECT_EQ(replay.Summary().result, GameResult::OPPONENT_FORFEIT_EARLY);
}

TEST(HeadlessMatchTest, RivalsAreGivenOrDrawnFromTheSeedSoThatManySeedsSeatEveryRival) {
  {
    HeadlessMatch match(test::SourceTablesOrEmpty());
    // Only seat 0 is given a rival. Seat 1 is left to the draw and must still come out with one.
    ASSERT_TRUE(match.Play(5, {SeatKind::Random, SeatKind::Random}, {"kubra", ""})) << match.error();
    EXPECT_EQ(GameEngine::instance->GetPlayerByPlayerNetID(0)->rivalID, "kubra");
    EXPECT_NE(GameEngine::instance->GetPlayerByPlayerNetID(1)->rivalID, "");
    EXPECT_EQ(match.Record().netPlayer0Rival, "kubra");  // and a replay seats it again
  }
  {
    HeadlessMatch refused(test::SourceTablesOrEmpty());
    EXPECT_FALSE(refused.Play(5, {SeatKind::Random, SeatKind::Random}, {"", "nobody"}));
    // Play returns false for any failure; rivalRefused tells a bad rival name apart from the
    // others.
    EXPECT_TRUE(refused.rivalRefused());
    EXPECT_EQ(refused.error(), "unknown rival nobody");
  }
  // Sixty seeds with two seats give 120 draws. The set drops repeats, so its size reaches that of
  // the table only when every rival has come up at least once.
  std::set<std::string> seated;
  size_t tableRivals = 0;
  for (int32_t seed = 1; seed <= 60; ++seed) {
    HeadlessMatch match(test::SourceTablesOrEmpty());
    ASSERT_TRUE(match.Play(seed)) << match.error();
    const GameEngine& engine = *GameEngine::instance;
    EXPECT_NE(engine.netPlayer0()->rivalID, engine.netPlayer1()->rivalID);
    seated.insert(engine.netPlayer0()->rivalID);
    seated.insert(engine.netPlayer1()->rivalID);
    tableRivals = GameData::instance->rivals.size();
  }
  EXPECT_EQ(seated.size(), tableRivals);
}

// With every card unlocked both seats deal from the whole table, so the seat on top meets pack
// cards too; the record carries both collections, so its replay deals the same.
TEST(HeadlessMatchTest, WithEveryCardUnlockedBothSeatsOwnTheWholeTable) {
  // Counts the cards in seat 0's district that are not starter cards, each comparison adding 0 or
  // 1. It reads the global engine, so it speaks of the match played last and has to be called
  // before another one is played.
  auto packCardsOnTop = [] {
    int found = 0;
    for (Card* card : GameEngine::instance->netPlayer0()->district->GetCards())
      found += GameData::instance->GetCardRarity(card->cardID) != RarityEnum::RARITY_STARTER_CARD;
    return found;
  };
  std::string summary, record;
  {
    HeadlessMatch match(test::SourceTablesOrEmpty());
    // Set before Play, since the cards are dealt during it.
    match.allCardsUnlocked = true;
    ASSERT_TRUE(match.Play(3, {SeatKind::Random, SeatKind::Hard})) << match.error();
    for (Player* player : GameEngine::instance->orderedPlayers())
      EXPECT_EQ(player->unlockedCards, GameData::instance->allDraftableCardIDs);
    EXPECT_GT(packCardsOnTop(), 0);
    summary = match.Summary().ToJson();
    record = match.Record().ToJson();
  }
  // The flag is left unset on this object, so the replay can get the two collections only from the
  // record.
  HeadlessMatch replay(test::SourceTablesOrEmpty());
  ASSERT_TRUE(replay.Replay(record)) << replay.error();
  EXPECT_EQ(replay.Summary().ToJson(), summary);
  // The same seed and seats without the flag: this shows that the pack cards counted above came
  // from the unlocking and not from the seed.
  HeadlessMatch plain(test::SourceTablesOrEmpty());
  ASSERT_TRUE(plain.Play(3, {SeatKind::Random, SeatKind::Hard})) << plain.error();
  EXPECT_TRUE(GameEngine::instance->netPlayer0()->unlockedCards.empty());  // the headless profile owns none
  EXPECT_EQ(packCardsOnTop(), 0);
}

// Many seeds, each played to its end by the game's own automatic choices: no error (an exhausted
// draw deck is one), no stall, four rounds, and a final round that re-bought 8 cards per side.
// Eight blocks of 25 seeds, so that the test runner can play them side by side.
class ManySeedsTest : public ::testing::TestWithParam<int> {};

TEST_P(ManySeedsTest, EverySeedPlaysToItsEnd) {
  constexpr int kBlock = 25;
  std::set<uint64_t> states;
  // Parameter 0 plays seeds 1 to 25, parameter 1 seeds 26 to 50, and parameter 7 seeds 176 to 200,
  // so no seed is played twice.
  for (int32_t seed = 1 + GetParam() * kBlock; seed <= (GetParam() + 1) * kBlock; ++seed) {
    SCOPED_TRACE(seed);
    HeadlessMatch match(test::SourceTablesOrEmpty());
    ASSERT_TRUE(match.Play(seed)) << match.error();
    MatchSummary summary = match.Summary();
    // A missing result ends the block here, because the checks below only make sense for a
    // finished match.
    ASSERT_TRUE(summary.result);
    EXPECT_EQ(summary.rounds, 4);
    EXPECT_EQ(summary.seed, seed);
    GameEngine& engine = *GameEngine::instance;
    EXPECT_TRUE(engine.gameOver);
    for (Player* player : engine.orderedPlayers()) {
      std::vector<Card*> district = player->district->GetCards();
      EXPECT_EQ(district.size(), 8u);
      // Rounds are counted from 0 on the cards, so 3 is the fourth and last round; back() is the
      // latest placement.
      for (Card* card : district) EXPECT_EQ(card->roundsPlaced.back(), 3) << card->cardID;
    }
    states.insert(summary.stateHash);
  }
  EXPECT_EQ(states.size(), static_cast<size_t>(kBlock));  // the seed decides the match
}

// The end of Range is left out: parameters 0 to 7, and 8 x 25 = 200 seeds.
INSTANTIATE_TEST_SUITE_P(TwoHundredSeeds, ManySeedsTest, ::testing::Range(0, 8));

}  // namespace
