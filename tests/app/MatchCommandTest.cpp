#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "ProcessSupport.h"

using namespace korvath::test;

namespace {

TEST(MatchCommandTest, TheSameSeedPrintsTheSameSummaryAndItsReplayTheSameState) {
  TempDir dir;
  std::string record = (dir / "match.json").string();
  Result first = RunKorvath("match --seed 11 --json --replay-out '" + record + "'");
  ASSERT_EQ(first.exitCode, 0) << first.err;
  Result second = RunKorvath("match --seed 11 --json");
  ASSERT_EQ(second.exitCode, 0) << second.err;
  EXPECT_EQ(first.out, second.out);

  ASSERT_EQ(std::count(first.out.begin(), first.out.end(), '\n'), 1);
  nlohmann::ordered_json summary = nlohmann::ordered_json::parse(first.out);
  std::vector<std::string> keys;
  for (auto it = summary.begin(); it != summary.end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"seed", "result", "vp", "gold", "inputs", "rounds", "state_hash"}));
  EXPECT_EQ(summary["seed"], 11);
  EXPECT_EQ(summary["rounds"], 4);
  EXPECT_EQ(summary["vp"].size(), 2u);
  EXPECT_EQ(summary["state_hash"].get<std::string>().size(), 16u);

  Result replay = RunKorvath("replay '" + record + "' --json");
  ASSERT_EQ(replay.exitCode, 0) << replay.err;
  EXPECT_EQ(nlohmann::ordered_json::parse(replay.out)["state_hash"], summary["state_hash"]);
  EXPECT_EQ(replay.out, first.out);

  Result text = RunKorvath("match --seed 11");
  ASSERT_EQ(text.exitCode, 0) << text.err;
  EXPECT_NE(text.out.find("seed 11: "), std::string::npos) << text.out;
}

TEST(MatchCommandTest, BadArgumentsAndUnreadableRecordsExitWithTwo) {
  TempDir dir;
  std::ofstream(dir / "broken.json") << "{\"log\": [";
  std::ofstream(dir / "foreign.json") << R"({"netPlayer0Cards":["nosuchcard"],"netPlayer1Cards":[],)"
                                         R"("netPlayer0RivalCards":[],"netPlayer1RivalCards":[],"netPlayer0Name":"A",)"
                                         R"("netPlayer1Name":"B","log":[{"id":0,"pnid":0,"d":{"t":1,"d":-1,"iv":5}},)"
                                         R"({"id":1,"pnid":0,"d":{"t":2,"d":-1,"iv":0}}]})";
  const struct {
    std::string args, message;
  } cases[] = {
      {"match", "--seed needs a number"},
      {"match --seed", "--seed needs S"},
      {"match --seed 0", "--seed needs a number"},
      {"match --seed 2147483647", "--seed needs a number"},
      {"match --seed twelve", "--seed needs a number"},
      {"match --seed 5 --fast", "unknown option --fast"},
      {"replay", "replay needs FILE"},
      {"replay '" + (dir / "missing.json").string() + "'", "cannot read the record"},
      {"replay '" + (dir / "broken.json").string() + "'", "is refused: not a JSON object"},
      {"replay '" + (dir / "foreign.json").string() + "'", "unknown card"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    Result r = RunKorvath(c.args);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty());
  }
}

}  // namespace
