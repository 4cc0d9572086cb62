#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <utility>

#include "engine/ActionCallback.h"
#include "engine/PendingAction.h"

using namespace korvath;

namespace {

// A step whose captures are counted through a shared token; Padding sets its size, so the same
// checks cover a callable kept inline and one too large for that.
template <size_t Padding>
struct CountedStep {
  std::shared_ptr<int> token;
  std::array<char, Padding> padding{};
  PendingAction** seen;
  void operator()(PendingAction* node) const { *seen = node; }
};

template <class Step>
void CheckOwnership() {
  auto token = std::make_shared<int>(0);
  PendingAction node;
  PendingAction* seen = nullptr;
  {
    ActionCallback first(Step{token, {}, &seen});
    EXPECT_EQ(token.use_count(), 2);
    ActionCallback second(std::move(first));
    EXPECT_FALSE(first);
    ASSERT_TRUE(second);
    EXPECT_EQ(token.use_count(), 2);  // moved, not copied
    second(&node);
    EXPECT_EQ(seen, &node);

    ActionCallback third;
    third = std::move(second);
    EXPECT_FALSE(second);
    EXPECT_EQ(token.use_count(), 2);
    third = nullptr;  // a node clears its action once it has run
    EXPECT_FALSE(third);
    EXPECT_EQ(token.use_count(), 1);

    ActionCallback dropped(Step{token, {}, &seen});
    EXPECT_EQ(token.use_count(), 2);
  }
  EXPECT_EQ(token.use_count(), 1);  // every copy of the captures is gone
}

TEST(ActionCallbackTest, RunsMovesAndReleasesItsCapturesInlineAndOnTheHeap) {
  static_assert(sizeof(CountedStep<8>) <= 32 && sizeof(CountedStep<100>) > 32);
  CheckOwnership<CountedStep<8>>();
  CheckOwnership<CountedStep<100>>();
}

void NoStep(PendingAction*) {}

TEST(ActionCallbackTest, EmptyFromNullptrOrANullFunctionPointer) {
  void (*none)(PendingAction*) = nullptr;
  EXPECT_FALSE(ActionCallback(nullptr));
  EXPECT_FALSE(ActionCallback(none));
  EXPECT_FALSE(ActionCallback());
  EXPECT_TRUE(ActionCallback(NoStep));
}

}  // namespace
