/*
 * Runs the korvath executable as a child process and judges it by exit code, standard output and
 * standard error. In these tests 0 means success, 1 a failure with tables or files, and 2 bad
 * arguments or a record that cannot be used. Records and copied tables live in a TempDir, which is
 * removed when the test ends. Paths stand in single quotes because RunKorvath hands the command to
 * a shell. Many checks run the same seed twice and compare the output byte for byte.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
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
  // This run writes no record, so equal output also shows that --replay-out leaves the summary as
  // it is.
  Result second = RunKorvath("match --seed 11 --json");
  ASSERT_EQ(second.exitCode, 0) << second.err;
  EXPECT_EQ(first.out, second.out);

  // The JSON takes exactly one line, closed by a newline.
  ASSERT_EQ(std::count(first.out.begin(), first.out.end(), '\n'), 1);
  nlohmann::ordered_json summary = nlohmann::ordered_json::parse(first.out);
  // ordered_json keeps the keys in the order of the text, so this pins their order as well as
  // their names. A plain json object would sort them. Neither "seats" nor "level" is in the list,
  // since this run asks for neither.
  std::vector<std::string> keys;
  for (auto it = summary.begin(); it != summary.end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"seed", "result", "vp", "gold", "abilities", "inputs", "rounds", "state_hash"}));
  EXPECT_EQ(summary["seed"], 11);
  EXPECT_EQ(summary["rounds"], 4);
  EXPECT_EQ(summary["vp"].size(), 2u);
  // The size is asserted before the indexing below: a missing element would be added as null, and
  // get<int> throws on null.
  ASSERT_EQ(summary["abilities"].size(), 2u);
  // The two seats are summed because either one may fire no ability in a given match.
  EXPECT_GT(summary["abilities"][0].get<int>() + summary["abilities"][1].get<int>(), 0);  // abilities fire
  // The hash is text of a fixed width. As a JSON number it would be rounded by readers that hold
  // numbers as doubles, which are exact only up to 2^53.
  EXPECT_EQ(summary["state_hash"].get<std::string>().size(), 16u);

  Result replay = RunKorvath("replay '" + record + "' --json");
  ASSERT_EQ(replay.exitCode, 0) << replay.err;
  EXPECT_EQ(nlohmann::ordered_json::parse(replay.out)["state_hash"], summary["state_hash"]);
  // Beyond the hash, the replay prints the whole summary again to the byte.
  EXPECT_EQ(replay.out, first.out);

  Result text = RunKorvath("match --seed 11");
  ASSERT_EQ(text.exitCode, 0) << text.err;
  // Without --json the summary is prose; only its seed part is pinned here.
  EXPECT_NE(text.out.find("seed 11: "), std::string::npos) << text.out;
}

// The computer plays the seats it is given; the summary names them, and its match replays alike.
TEST(MatchCommandTest, SeatsOfTheComputerPlayerAreNamedInTheSummary) {
  TempDir dir;
  std::string record = (dir / "match.json").string();
  Result hard = RunKorvath("match --seed 11 --seat0 hard --json --replay-out '" + record + "'");
  ASSERT_EQ(hard.exitCode, 0) << hard.err;
  nlohmann::ordered_json summary = nlohmann::ordered_json::parse(hard.out);
  // Seat 1 was not given and shows as random: once a seat is chosen, both are named.
  EXPECT_EQ(summary["seats"], (nlohmann::json{"hard", "random"}));
  // A second run gives the same bytes, so the choices of the hard seat follow from the seed as
  // well.
  EXPECT_EQ(RunKorvath("match --seed 11 --seat0 hard --json").out, hard.out);
  Result replay = RunKorvath("replay '" + record + "' --json");
  ASSERT_EQ(replay.exitCode, 0) << replay.err;
  // Only the hashes are compared, so the test does not ask whether a replay names the seats.
  EXPECT_EQ(nlohmann::ordered_json::parse(replay.out)["state_hash"], summary["state_hash"]);

  // With every card unlocked the seats deal from the whole table; the record replays it alike.
  Result all = RunKorvath("match --seed 11 --seat0 hard --unlock-all --json --replay-out '" + record + "'");
  ASSERT_EQ(all.exitCode, 0) << all.err;
  // Seed and seats are those of the run above, so a different output shows that --unlock-all
  // reached the deal.
  EXPECT_NE(all.out, hard.out);
  // The replay command is not told about the unlocking. Equal hashes mean that it found the
  // collections in the record, which by now has replaced the earlier one under the same path.
  Result allReplay = RunKorvath("replay '" + record + "' --json");
  ASSERT_EQ(allReplay.exitCode, 0) << allReplay.err;
  EXPECT_EQ(nlohmann::ordered_json::parse(allReplay.out)["state_hash"], nlohmann::ordered_json::parse(all.out)["state_hash"]);

  Result normal = RunKorvath("match --seed 11 --seat0 random --seat1 normal --json");
  ASSERT_EQ(normal.exitCode, 0) << normal.err;
  EXPECT_EQ(nlohmann::ordered_json::parse(normal.out)["seats"], (nlohmann::json{"random", "normal"}));
}

// A campaign level plays headless against its computer; the summary and the record name the level.
TEST(MatchCommandTest, ACampaignLevelPlaysItsComputerAndReplaysAlike) {
  TempDir dir;
  std::string record = (dir / "level.json").string();
  Result level =
      RunKorvath("match --level conflictoffaith_3 --seed 9 --seat0 normal --json --replay-out '" + record + "'");
  ASSERT_EQ(level.exitCode, 0) << level.err;
  nlohmann::ordered_json summary = nlohmann::ordered_json::parse(level.out);
  EXPECT_EQ(summary["level"], "conflictoffaith_3");
  // Seat 1 is named "level" and not by a strength, because the level brings its own computer
  // player.
  EXPECT_EQ(summary["seats"], (nlohmann::json{"normal", "level"}));
  EXPECT_EQ(summary["seed"], 9);
  EXPECT_EQ(RunKorvath("match --level conflictoffaith_3 --seed 9 --seat0 normal --json").out, level.out);
  Result replay = RunKorvath("replay '" + record + "' --json");
  ASSERT_EQ(replay.exitCode, 0) << replay.err;
  nlohmann::ordered_json replayed = nlohmann::ordered_json::parse(replay.out);
  EXPECT_EQ(replayed["state_hash"], summary["state_hash"]);
  // No level is given to the replay command, so the name must come from the record.
  EXPECT_EQ(replayed["level"], "conflictoffaith_3");

  // A level may go without --seed, while a plain match may not, as the first case of the next test
  // shows.
  Result fresh = RunKorvath("match --level newtricks_0");  // a fresh seed
  ASSERT_EQ(fresh.exitCode, 0) << fresh.err;
  // rfind with position 0 can match only at the very start, so this is a test for a prefix. It
  // stops before the seed, which cannot be known here.
  EXPECT_EQ(fresh.out.rfind("level newtricks_0, seed ", 0), 0u) << fresh.out;
}

TEST(MatchCommandTest, BadArgumentsAndUnreadableRecordsExitWithTwo) {
  TempDir dir;
  // The stream is a temporary and closes at the end of the statement, so the file is complete
  // before a command reads it.
  std::ofstream(dir / "broken.json") << "{\"log\": [";
  // This record is well formed, with a seed entry and a start entry. Only its card id is foreign,
  // so the refusal has to come from looking the card up.
  std::ofstream(dir / "foreign.json") << R"({"netPlayer0Cards":["nosuchcard"],"netPlayer1Cards":[],)"
                                         R"("netPlayer0RivalCards":[],"netPlayer1RivalCards":[],"netPlayer0Name":"A",)"
                                         R"("netPlayer1Name":"B","log":[{"id":0,"pnid":0,"d":{"t":1,"d":-1,"iv":5}},)"
                                         R"({"id":1,"pnid":0,"d":{"t":2,"d":-1,"iv":0}}]})";
  // Each message is a piece of the expected error text, not the whole of it. Seeds are refused at
  // both ends: 0, and 2147483647, the largest signed 32-bit number. An option that does not fit
  // the chosen mode is refused by name and not ignored.
  const struct {
    std::string args, message;
  } cases[] = {
      {"match", "needs --seed"},
      {"match --seed", "--seed needs S"},
      {"match --seed 0", "--seed needs a number"},
      {"match --seed 2147483647", "--seed needs a number"},
      {"match --seed twelve", "--seed needs a number"},
      {"match --seed 5 --fast", "unknown option --fast"},
      {"match --seed 5 --seat0 expert", "--seat0 is random, normal or hard"},
      {"match --seed 5 --seat1", "--seat1 needs random|normal|hard"},
      {"match --seed 5 --rival1 nobody", "unknown rival nobody"},
      {"match --level newtricks_6", "--level needs a campaign level: newtricks_0 to conflictoffaith_5"},
      {"match --level newtricks_0 --seat1 hard", "--seat1 goes without --level"},
      {"match --level newtricks_0 --rival0 ziana", "--rival0 goes without --level"},
      {"match --level newtricks_0 --server ws://127.0.0.1:7700", "--level is played offline"},
      {"--online", "--online goes with --server"},
      {"--campaign nowhere", "--campaign needs a campaign level"},
      {"--campaign newtricks_0 --watch", "one of --pass-and-play, --watch, --vs-computer, --campaign, --tutorial and --online"},
      {"screenshot --out x.png --campaign conflictoffaith_9", "--campaign needs a campaign level"},
      {"match --seed 5 --friend swordfish", "--friend goes with --server"},
      {"match --server 127.0.0.1:7700", "--server needs an address ws://HOST:PORT"},
      {"match --server ws://127.0.0.1:7700 --seat1 hard", "online, --seat0 is this device's seat"},
      {"match --server ws://127.0.0.1:7700 --unlock-all", "--unlock-all is for offline matches"},
      {"--server ws://127.0.0.1:7700 --watch --friend swordfish", "--friend goes with --online"},
      {"replay", "replay needs FILE"},
      {"replay '" + (dir / "missing.json").string() + "'", "cannot read the record"},
      {"replay '" + (dir / "broken.json").string() + "'", "is refused: not a JSON object"},
      {"replay '" + (dir / "foreign.json").string() + "'", "unknown card"},
      {"replay /dev/zero", "is refused: larger than"},  // bounded before it is read
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    Result r = RunKorvath(c.args);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    // Refusals leave standard output empty, so a script that reads it never takes an error for a
    // summary.
    EXPECT_TRUE(r.out.empty());
  }
}

TEST(MatchCommandTest, FindsTheTablesFromAnyFolderAndSaysWhereItLooked) {
  // Installed: the executable in prefix/bin, the tables in prefix/share/korvath, run elsewhere.
  TempDir prefix;
  std::filesystem::create_directories(prefix / "bin");
  // The executable is copied, not linked, so that its own path lies inside the prefix.
  std::filesystem::copy_file(KORVATH_BINARY, prefix / "bin/korvath");
  std::filesystem::permissions(prefix / "bin/korvath", std::filesystem::perms::owner_all);
  const std::string installed = (prefix / "bin/korvath").string();
  // The shell sees cd / && env -u KORVATH_DATA_DIR '<prefix>/bin/korvath' match --seed 3. The root
  // folder keeps a relative path from finding the tables by chance, and env removes the variable
  // that could point to them.
  const std::string elsewhere = "cd / && env -u KORVATH_DATA_DIR";
  // The tables are not there yet. The arguments are good, so the exit code is 1 and not 2, and the
  // message lists both places that were tried.
  Result missing = RunKorvath("match --seed 3", installed, elsewhere);
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_NE(missing.err.find("looked for the tables in " + (prefix / "bin/data").string()), std::string::npos)
      << missing.err;
  EXPECT_NE(missing.err.find((prefix / "share/korvath").string()), std::string::npos) << missing.err;

  std::filesystem::create_directories(prefix / "share");
  // The tables arrive only after the failing run, so nothing but this copy separates the failure
  // from the success.
  std::filesystem::copy(KORVATH_SOURCE_DATA_DIR, prefix / "share/korvath", std::filesystem::copy_options::recursive);
  Result found = RunKorvath("match --seed 3", installed, elsewhere);
  EXPECT_EQ(found.exitCode, 0) << found.err;
  // The build's own executable gives the same output, so the installed one plays by the same
  // tables.
  EXPECT_EQ(found.out, RunKorvath("match --seed 3").out);
}

TEST(MatchCommandTest, ABuildTreePlaysWhereverItIs) {
  // The executable and what the build put beside it, away from the source tree.
  TempDir moved;
  std::filesystem::copy_file(KORVATH_BINARY, moved / "korvath");
  std::filesystem::permissions(moved / "korvath", std::filesystem::perms::owner_all);
  // Links are copied as links. Were they followed, the copy would hold the real files, and a link
  // that does not resolve from the new place would go unnoticed.
  std::filesystem::copy(std::filesystem::path(KORVATH_BINARY).parent_path() / "data", moved / "data",
                        std::filesystem::copy_options::copy_symlinks | std::filesystem::copy_options::recursive);
  Result r = RunKorvath("match --seed 3", (moved / "korvath").string(), "cd / && env -u KORVATH_DATA_DIR");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, RunKorvath("match --seed 3").out);
}

TEST(MatchCommandTest, TheRecordIsReplacedAtomically) {
  TempDir dir;
  const std::string record = (dir / "match.json").string();
  // A run killed mid-write left its temporary file; the next run sweeps it and writes in full.
  const std::filesystem::path stale = dir / ".match.json.tmp-Ab12Cd";
  std::ofstream(stale) << "{\"log\": [";
  // An age of one hour marks the file as left behind, not as one that another run is still
  // writing.
  std::filesystem::last_write_time(stale, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
  ASSERT_EQ(RunKorvath("match --seed 12 --replay-out '" + record + "'").exitCode, 0);
  EXPECT_FALSE(std::filesystem::exists(stale));
  // The replay has to read the record, so success shows that it was written in full.
  EXPECT_EQ(RunKorvath("replay '" + record + "'").exitCode, 0);

  // A record that cannot replace what is there fails, and leaves nothing of its own behind.
  std::filesystem::create_directory(dir / "taken");
  // The target is a folder, which a file cannot replace, so the write fails at its last step.
  Result failed = RunKorvath("match --seed 12 --replay-out '" + (dir / "taken").string() + "'");
  EXPECT_EQ(failed.exitCode, 1);
  EXPECT_NE(failed.err.find("cannot write"), std::string::npos) << failed.err;
  int temporaries = 0;
  // TempDir gives out paths only through its / operator, so joining an empty name is the way to
  // get the folder itself. Both runs wrote here, so the count covers the two.
  for (const auto& entry : std::filesystem::directory_iterator(dir / ""))
    temporaries += entry.path().filename().string().find(".tmp-") != std::string::npos;
  EXPECT_EQ(temporaries, 0);
}

TEST(MatchCommandTest, BadTablesAreRefusedWithOnePlainMessageWithAndWithoutTheWindow) {
  TempDir cut;
  std::filesystem::copy(KORVATH_SOURCE_DATA_DIR, cut / "data", std::filesystem::copy_options::recursive);
  // The whole table is read before the same file is opened with trunc below, which empties it.
  std::string cards = Slurp(cut / "data/cards.csv");
  size_t line = 0;
  for (int n = 0; n < 150; ++n) line = cards.find('\n', line + 1);
  std::ofstream(cut / "data/cards.csv", std::ios::trunc) << cards.substr(0, line + 25);  // cut mid-line
  const std::string data = " --data-dir '" + (cut / "data").string() + "'";
  // One command plays without a window and the other starts the screen; both have to refuse the
  // tables in the same words.
  for (const std::string& command : {std::string("match --seed 4"), "screenshot --watch --out '" + (cut / "s.png").string() + "'"}) {
    SCOPED_TRACE(command);
    Result r = RunKorvath(command + data);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("are refused: card table line 151 has"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find('<'), std::string::npos) << r.err;  // no log markup on the terminal
  }
}

}  // namespace
