/*
 * Pins down the random numbers a match depends on, so that the same seed replays the same game.
 * Two generators are kept, one replayable and one for cosmetic use, chosen by the boolean
 * argument. Many checks run a twin generator with the same seed beside the tested code and compare
 * what comes next, which reveals how many steps were used.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <stdexcept>
#include <vector>

#include "engine/GameEngine.h"
#include "engine/GameRandom.h"

using namespace korvath;

namespace {

std::vector<int32_t> Steps(int32_t seed, int count) {
  SubtractiveRandom random(seed);
  std::vector<int32_t> out;
  for (int i = 0; i < count; ++i) out.push_back(random.Next());
  return out;
}

TEST(GameRandomTest, KnownSequences) {
  // Fixed outputs guard the algorithm itself; a changed sequence would alter every replayed match.
  EXPECT_EQ(Steps(1, 3), (std::vector<int32_t>{534011718, 237820880, 1002897798}));

  GameRandom::SetSeed(42, true);
  std::vector<int> ranges;
  for (int i = 0; i < 8; ++i) ranges.push_back(GameRandom::Range(0, 100, true));
  EXPECT_EQ(ranges, (std::vector<int>{66, 14, 12, 52, 16, 26, 72, 51}));

  GameRandom::SetSeed(12345, true);
  std::vector<int> list(10);
  std::iota(list.begin(), list.end(), 0);
  GameEngine::Shuffle(list, true);
  EXPECT_EQ(list, (std::vector<int>{0, 1, 8, 6, 2, 9, 3, 5, 4, 7}));
}

TEST(GameRandomTest, SignOfTheSeedDoesNotMatter) {
  for (int32_t seed : {1, 42, 161803398, 161803399, 2000000000}) EXPECT_EQ(Steps(seed, 60), Steps(-seed, 60)) << seed;
  // INT32_MIN has no positive counterpart in 32 bits, so it is treated like INT32_MAX.
  EXPECT_EQ(Steps(INT32_MIN, 60), Steps(INT32_MAX, 60));
}

TEST(GameRandomTest, GeneratorsAreIndependentAndReplayable) {
  GameRandom::SetSeed(7, true);
  GameRandom::SetSeed(7, false);
  int a = GameRandom::Range(0, 1000, true);
  GameRandom::Range(0, 1000, false);  // a cosmetic draw leaves the replayable sequence alone
  GameRandom::Range(0, 1000, false);
  double b = GameRandom::RangeDouble(-2.5, 2.5, true);

  // Makes just the two replayable draws, so equal results prove the cosmetic ones went elsewhere.
  SubtractiveRandom twin(7);
  EXPECT_EQ(a, twin.Range(0, 1000));
  EXPECT_EQ(b, twin.RangeDouble(-2.5, 2.5));
  EXPECT_GE(b, -2.5);
  EXPECT_LT(b, 2.5);
}

TEST(GameRandomTest, RangeEdges) {
  SubtractiveRandom random(99), twin(99);
  EXPECT_EQ(random.Range(3, 3), 3);
  twin.Next();
  EXPECT_EQ(random.Next(), twin.Next());  // the empty range still took one step
  EXPECT_THROW(random.Range(4, 3), std::invalid_argument);
  for (int i = 0; i < 1000; ++i) {
    int v = random.Range(-5, 5);
    EXPECT_GE(v, -5);
    EXPECT_LT(v, 5);
  }
  // The width here is 4294967295, more than an int32_t can hold.
  int wide = random.Range(INT32_MIN, INT32_MAX);  // a width beyond 31 bits must not overflow
  EXPECT_LT(wide, INT32_MAX);
}

TEST(GameRandomTest, ShuffleTakesOneStepPerElement) {
  for (int n : {0, 1, 5}) {
    GameRandom::SetSeed(5, true);
    // Equal elements hide the order on purpose; only the number of steps matters here.
    std::vector<int> list(n, 9);
    GameEngine::Shuffle(list, true);
    EXPECT_EQ(list, std::vector<int>(n, 9));
    SubtractiveRandom twin(5);
    for (int i = 0; i < n; ++i) twin.Next();
    // The next draw matches only if the shuffle used exactly n steps, including none for an empty
    // list.
    EXPECT_EQ(GameRandom::Range(0, 1 << 30, true), twin.Range(0, 1 << 30)) << n;
  }
}

TEST(GameRandomTest, MatchSeedIsNeverZero) {
  for (int i = 0; i < 20; ++i) {
    int32_t seed = GameRandom::DrawMatchSeed();
    // The bounds leave out 0 and INT32_MAX.
    EXPECT_GE(seed, 1);
    EXPECT_LE(seed, 2147483646);
  }
}

}  // namespace
