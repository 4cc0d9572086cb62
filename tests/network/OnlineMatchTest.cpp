#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "server/RoomSocket.h"
#include "server/ServerProcess.h"

namespace korvath::test {
namespace {

using nlohmann::json;

struct Ran {
  int exitCode = -1;
  std::string out;
  std::string err;  // the last lines of its error output
};

// Runs the game's executable with the arguments (for at most a minute) and collects its output.
Ran Korvath(const std::string& args) {
  static int runs = 0;
  std::filesystem::path err = std::filesystem::temp_directory_path() /
                              ("korvath-online-" + std::to_string(getpid()) + "-" + std::to_string(++runs) + ".err");
  std::string command = "timeout 60 " + std::string(KORVATH_BINARY) + " " + args + " 2>" + err.string();
  Ran run;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) run.out.append(buffer, n);
  int status = pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream errors(err);
  std::string line;
  while (std::getline(errors, line)) run.err = (run.err + line + "\n").substr(std::max<size_t>(run.err.size() + line.size() + 1, 2000) - 2000);
  std::filesystem::remove(err);
  return run;
}

json Summary(const Ran& run) {
  json summary = json::parse(run.out, nullptr, false);
  return summary.is_discarded() ? json::object() : summary;
}

class OnlineMatchTest : public ::testing::Test {
 protected:
  std::string Url() const { return "ws://127.0.0.1:" + std::to_string(server.Port()); }
  std::filesystem::path Temp(const std::string& name) const {
    return std::filesystem::temp_directory_path() / ("korvath-online-" + std::to_string(getpid()) + "-" + name);
  }

  // Waits until the server holds this many rooms, as its statistics tell a new connection.
  void WaitForRooms(int rooms) {
    for (int attempt = 0; attempt < 500; ++attempt) {
      RoomSocket probe(server.Port());
      probe.Send(json{{"op", "connect"}, {"version", "0.1"}});
      auto stats = probe.ReadUntil("stats");
      if (stats && (*stats)["rooms"] == rooms) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }

  // Two clients meet by matchmaking: the first makes the room (and is its master, whose seed
  // the match takes), the second finds it.
  std::pair<Ran, Ran> PlayPair(const std::string& firstArgs, const std::string& secondArgs) {
    WaitForRooms(0);  // the last pair's room is gone
    auto first = std::async(std::launch::async, [&] { return Korvath("match --server " + Url() + " " + firstArgs); });
    WaitForRooms(1);
    Ran second = Korvath("match --server " + Url() + " " + secondArgs);
    return {first.get(), second};
  }

  ServerProcess server;
};

// Whole matches between two processes: each takes about a second.
TEST_F(OnlineMatchTest, TwoClientsPlayTheSameMatchAsItsReplayForTwentySeeds) {
  for (int seed = 1; seed <= 20; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::filesystem::path recordA = Temp("a.json"), recordB = Temp("b.json");
    auto [a, b] = PlayPair("--seed " + std::to_string(seed) + " --json --replay-out " + recordA.string(),
                           "--json --replay-out " + recordB.string());
    ASSERT_EQ(a.exitCode, 0) << a.out << a.err;
    ASSERT_EQ(b.exitCode, 0) << b.out << b.err;
    json summaryA = Summary(a), summaryB = Summary(b);
    EXPECT_EQ(summaryA["seed"], seed);
    EXPECT_EQ(summaryB["seed"], seed);
    EXPECT_EQ(summaryA["state_hash"], summaryB["state_hash"]);
    EXPECT_EQ(summaryA["inputs"], summaryB["inputs"]);
    EXPECT_EQ(summaryA["vp"], summaryB["vp"]);
    Ran replay = Korvath("replay " + recordB.string() + " --json");
    ASSERT_EQ(replay.exitCode, 0);
    EXPECT_EQ(Summary(replay)["state_hash"], summaryA["state_hash"]);
    std::filesystem::remove(recordA);
    std::filesystem::remove(recordB);
  }
}

// Two players whose searches start together meet: the server joins or makes the room in one
// step, so they never each make a room and play the computer.
TEST_F(OnlineMatchTest, TwoClientsSearchingAtOnceMeet) {
  for (int run = 0; run < 6; ++run) {
    SCOPED_TRACE(run);
    WaitForRooms(0);
    auto first = std::async(std::launch::async, [&] { return Korvath("match --server " + Url() + " --json"); });
    Ran second = Korvath("match --server " + Url() + " --json");
    Ran firstRan = first.get();
    ASSERT_EQ(firstRan.exitCode, 0) << firstRan.err;
    ASSERT_EQ(second.exitCode, 0) << second.err;
    EXPECT_EQ(Summary(firstRan)["seed"], Summary(second)["seed"]);
    EXPECT_EQ(Summary(firstRan)["state_hash"], Summary(second)["state_hash"]);
  }
}

TEST_F(OnlineMatchTest, FriendsMeetInTheRoomOfTheirPassword) {
  auto [a, b] = PlayPair("--friend swordfish --seed 3 --json", "--friend swordfish --json");
  ASSERT_EQ(a.exitCode, 0);
  ASSERT_EQ(b.exitCode, 0);
  EXPECT_EQ(Summary(a)["state_hash"], Summary(b)["state_hash"]);
  EXPECT_EQ(Summary(b)["seed"], 3);
}

// Computer seats online: each device's computer plays its own seat, one input at a time.
TEST_F(OnlineMatchTest, ComputerSeatsPlayAWholeMatchOnline) {
  auto [a, b] = PlayPair("--seed 7 --seat0 hard --json", "--seat0 normal --json");
  ASSERT_EQ(a.exitCode, 0) << a.out << a.err;
  ASSERT_EQ(b.exitCode, 0) << b.out << b.err;
  json summaryA = Summary(a), summaryB = Summary(b);
  EXPECT_EQ(summaryA["seats"], (json{"hard", "random"}));
  EXPECT_EQ(summaryA["state_hash"], summaryB["state_hash"]);
  EXPECT_EQ(summaryA["rounds"], 4);
  EXPECT_NE(summaryA["result"], "FORFEIT");
}

// How many inputs a run has taken in, as its debug lines tell.
int InputsTakenIn(const std::filesystem::path& debugLines) {
  std::ifstream lines(debugLines);
  int inputs = 0;
  for (std::string line; std::getline(lines, line);) inputs += line.find(" receiving data ") != std::string::npos;
  return inputs;
}

// The second device is killed mid-match; a new run of it joins the friend room again, takes the
// whole log from the master and plays on, and the match ends alike on both and in its replay.
TEST_F(OnlineMatchTest, AClientKilledMidMatchRejoinsAndTheMatchEndsEqual) {
  WaitForRooms(0);
  const std::string online = "match --server " + Url() + " --friend swordfish";
  auto first = std::async(std::launch::async, [&] { return Korvath(online + " --seed 9 --json"); });
  WaitForRooms(1);
  std::filesystem::path debugLines = Temp("killed.err"), record = Temp("rejoined.json");
  std::string killed = "exec env KORVATH_DEBUG=1 " + std::string(KORVATH_BINARY) + " " + online + " >/dev/null 2>" +
                       debugLines.string();
  pid_t pid = fork();
  if (pid == 0) {
    execl("/bin/sh", "sh", "-c", killed.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  ASSERT_GT(pid, 0);
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (InputsTakenIn(debugLines) < 20 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  int taken = InputsTakenIn(debugLines);
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  std::filesystem::remove(debugLines);
  ASSERT_GE(taken, 20);

  Ran again = Korvath(online + " --json --replay-out " + record.string());
  Ran master = first.get();
  // The rejoined run first: when it could not join, the master waits out its time for nothing.
  ASSERT_EQ(again.exitCode, 0) << again.out << again.err;
  ASSERT_EQ(master.exitCode, 0) << master.out << master.err;
  json summaryA = Summary(master), summaryB = Summary(again);
  EXPECT_EQ(summaryB["seed"], 9);
  EXPECT_EQ(summaryA["state_hash"], summaryB["state_hash"]);
  EXPECT_EQ(summaryA["inputs"], summaryB["inputs"]);
  EXPECT_GT(summaryB["inputs"].get<int>(), taken);  // the match went on after the kill
  Ran replay = Korvath("replay " + record.string() + " --json");
  ASSERT_EQ(replay.exitCode, 0);
  EXPECT_EQ(Summary(replay)["state_hash"], summaryA["state_hash"]);
  std::filesystem::remove(record);
}

TEST_F(OnlineMatchTest, AnEmptyOrShortFriendPasswordIsRefusedWithoutEchoingIt) {
  for (std::string password : {"\"\"", "abc"}) {
    std::string command = std::string(KORVATH_BINARY) + " match --server " + Url() + " --friend " + password + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_TRUE(pipe);
    std::string out;
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    int status = pclose(pipe);
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_NE(out.find("at least 4 characters"), std::string::npos);
    if (password == "abc") {
      EXPECT_EQ(out.find("abc"), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace korvath::test
