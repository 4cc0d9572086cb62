// Every test starts on a fresh match context, so that no match-wide state leaks from one test to
// the next; a test that builds a match installs the match's own on its runtime.
#include <gtest/gtest.h>

#include <memory>

#include "engine/MatchContext.h"

namespace {

class FreshMatchContext : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { context_ = std::make_unique<korvath::MatchContext>(); }
  void OnTestEnd(const ::testing::TestInfo&) override { context_.reset(); }

  std::unique_ptr<korvath::MatchContext> context_;
};

const bool kInstalled = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new FreshMatchContext);
  return true;
}();

}  // namespace
