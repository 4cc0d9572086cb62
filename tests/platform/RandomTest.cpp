/*
 * Checks that draws stay in range, with both ends allowed for floats and the upper end excluded
 * for integers, and that seeding again with 42 repeats the same sequence.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/runtime/Random.h"

namespace korvath {
namespace {

TEST(RandomTest, RangesHoldTheirEndsAndAStateRepeatsItsDraws) {
  Random::InitState(42);
  std::vector<float> first;
  for (int i = 0; i < 1000; ++i) {
    float f = Random::Range(-1.0f, 1.0f);
    ASSERT_GE(f, -1.0f);
    ASSERT_LE(f, 1.0f);
    int n = Random::Range(0, 12);
    ASSERT_GE(n, 0);
    ASSERT_LT(n, 12);
    first.push_back(f);
  }
  EXPECT_EQ(Random::Range(5, 5), 5);
  EXPECT_EQ(Random::Range(2.0f, 2.0f), 2.0f);
  Random::InitState(42);
  for (float f : first) {
    EXPECT_EQ(Random::Range(-1.0f, 1.0f), f);
    // The result is dropped, but the draw must happen: the first pass took an integer after each
    // float.
    Random::Range(0, 12);
  }
}

}  // namespace
}  // namespace korvath
