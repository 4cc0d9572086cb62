/*
 * Runs simulate-progression, checks the row count, header and final total of the table it writes,
 * and then checks that an output path in a folder that does not exist is refused.
 */
#include <gtest/gtest.h>

#include "tests/app/ProcessSupport.h"

using namespace korvath::test;

namespace {

// The default run: 100 players, 365 sessions of 301 coins.
TEST(SimulateCommand, WritesAYearOfSessions) {
  TempDir dir;
  Result r = RunKorvath("simulate-progression --out '" + (dir / "sim.csv").string() + "'");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  std::string text = Slurp(dir / "sim.csv");
  // One header and 365 sessions, each closed by a newline.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 366);
  EXPECT_EQ(text.rfind("session,totalStarter,", 0), 0u);
  EXPECT_NE(text.find("\n365,"), std::string::npos);
  EXPECT_NE(text.find(",109865.00\n"), std::string::npos);  // 365 x 301 coins

  r = RunKorvath("simulate-progression --out '" + (dir / "missing" / "sim.csv").string() + "'");
  EXPECT_NE(r.exitCode, 0);
  EXPECT_NE(r.err.find("cannot write"), std::string::npos) << r.err;
}

}  // namespace
