/*
 * Checks the easing curves at known points within a small tolerance, then their ends exactly.
 */
#include <gtest/gtest.h>

#include "platform/tween/Ease.h"

using namespace korvath;

namespace {

struct EaseCase {
  EaseType type;
  float t;
  float overshoot;
  float expected;
};

TEST(TweenEaseTest, CurvesAtKnownPoints) {
  const float s = Ease::kDefaultOvershoot;
  // Half way through InQuart gives 0.5 to the fourth, 0.0625. InBack is t squared times ((s + 1)t
  // - s), so an overshoot of 1.3 gives 0.25 times (1.15 - 1.3), which is -0.0375.
  const EaseCase cases[] = {
      {EaseType::Linear, 0.3f, s, 0.3f},
      {EaseType::InQuad, 0.5f, s, 0.25f},
      {EaseType::OutQuad, 0.5f, s, 0.75f},
      {EaseType::InOutQuad, 0.25f, s, 0.125f},
      {EaseType::InOutQuad, 0.75f, s, 0.875f},
      {EaseType::OutCubic, 0.5f, s, 0.875f},
      {EaseType::InOutCubic, 0.25f, s, 0.0625f},
      {EaseType::InQuart, 0.5f, s, 0.0625f},
      {EaseType::OutQuart, 0.5f, s, 0.9375f},
      {EaseType::InOutQuart, 0.25f, s, 0.03125f},
      {EaseType::InOutQuart, 0.75f, s, 0.96875f},
      {EaseType::InOutSine, 0.25f, s, 0.1464466f},
      {EaseType::InOutSine, 0.5f, s, 0.5f},
      {EaseType::InBack, 0.5f, s, -0.0876975f},  // pulls back below 0 first
      {EaseType::InBack, 0.5f, 1.3f, -0.0375f},
      {EaseType::OutBack, 0.5f, s, 1.0876975f},  // overshoots 1 on the way
  };
  for (const EaseCase& c : cases)
    EXPECT_NEAR(Ease::Evaluate(c.type, c.t, c.overshoot), c.expected, 1e-5f)
        << "ease " << static_cast<int>(c.type) << " at " << c.t;
}

TEST(TweenEaseTest, EveryCurveRunsFromZeroToOneAndHoldsOutsideThatRange) {
  // Walks the enum by number, so it relies on the values running without gaps from 0 and on
  // OutBack being the last; a curve placed after it would be left out.
  for (int i = 0; i <= static_cast<int>(EaseType::OutBack); ++i) {
    EaseType type = static_cast<EaseType>(i);
    EXPECT_EQ(Ease::Evaluate(type, 0), 0.0f) << i;
    EXPECT_EQ(Ease::Evaluate(type, 1), 1.0f) << i;
    EXPECT_EQ(Ease::Evaluate(type, -0.5f), 0.0f) << i;
    EXPECT_EQ(Ease::Evaluate(type, 1.5f), 1.0f) << i;
  }
}

}  // namespace
