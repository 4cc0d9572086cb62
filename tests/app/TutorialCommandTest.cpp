/*
 * Plays a tutorial without a window through the tutorial command and checks its printed text, then
 * checks that bad tutorial arguments exit with 2.
 */
#include <gtest/gtest.h>

#include <string>

#include "ProcessSupport.h"

using namespace korvath::test;

namespace {

// The headless tutorial prints each box as it comes, then the end; the reward is paid once.
TEST(TutorialCommandTest, PlaysATutorialToItsEndAndPaysOnce) {
  TempDir save;
  // Both runs share this save folder, which is how the second one knows that the reward was
  // already paid.
  const std::string args = "tutorial war --auto --save-dir '" + (save / "").string() + "'";
  Result first = RunKorvath(args);
  ASSERT_EQ(first.exitCode, 0) << first.err;
  EXPECT_EQ(first.out.rfind("16015 War\n", 0), 0u) << first.out;
  EXPECT_NE(first.out.find("16000 (no title)\nwar completed, 50 coins earned\n"), std::string::npos) << first.out;
  Result again = RunKorvath(args);
  ASSERT_EQ(again.exitCode, 0) << again.err;
  // The newlines on both sides pin the whole line, so no coins can be named after it.
  EXPECT_NE(again.out.find("\nwar completed\n"), std::string::npos) << again.out;
}

TEST(TutorialCommandTest, RefusesUnknownTutorialsAndMissingAuto) {
  for (const char* args : {"tutorial full --auto", "tutorial war", "--tutorial nope", "--tutorial war --headless"}) {
    SCOPED_TRACE(args);
    Result result = RunKorvath(args);
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.err.find("korvath: "), std::string::npos);
  }
}

}  // namespace
