#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <thread>

#include "tests/SourceTables.h"
#include "tests/server/BackendFixture.h"
#include "tests/server/RoomSocket.h"

namespace korvath::test {
namespace {

using nlohmann::json;

// An online match as each device played it: `korvath match --server` on a ticket of its account.
struct Device {
  Device(std::string token, std::string ticketID = "") : token(std::move(token)), ticketID(std::move(ticketID)) {}
  std::string token;
  std::string ticketID;
  int exitCode = -1;
  std::string record;
};

class OnlineBookingTest : public BackendFixture {
 protected:
  std::string Ticket(const std::string& token, int gameType) {
    Answer ticket = Event(token, "StartMatch", {{"gameType", gameType}});
    EXPECT_EQ(ticket.status, 200) << ticket.body;
    return ticket.status == 200 ? ticket.data()["ticketId"].get<std::string>() : "";
  }

  // Runs one device to the end of its match (for at most a minute) and keeps its record.
  void Run(Device& device, const std::string& args) {
    std::filesystem::path out = std::filesystem::temp_directory_path() /
                                ("korvath-booking-" + std::to_string(getpid()) + "-" + device.ticketID + ".json");
    std::string command = "timeout 60 " + std::string(KORVATH_BINARY) + " match --server ws://127.0.0.1:" +
                          std::to_string(server->Port()) + " --ticket " + device.ticketID + " " + args +
                          " --replay-out " + out.string() + " >/dev/null 2>&1";
    int status = std::system(command.c_str());
    device.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(out);
    device.record.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    while (!device.record.empty() && device.record.back() == '\n') device.record.pop_back();
    std::filesystem::remove(out);
  }

  int Rooms() {
    RoomSocket probe(server->Port());
    probe.Send(json{{"op", "connect"}, {"version", "0.1"}});
    auto stats = probe.ReadUntil("stats");
    return stats ? (*stats)["rooms"].get<int>() : -1;
  }

  // The first device makes the room and is its master (network player 0); the second joins it.
  void PlayPair(Device& first, Device& second, const std::string& args = "--seat0 hard") {
    auto firstRun = std::async(std::launch::async, [&] { Run(first, args); });
    for (int attempt = 0; attempt < 500 && Rooms() != 1; ++attempt) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    Run(second, args);
    firstRun.get();
    ASSERT_EQ(first.exitCode, 0);
    ASSERT_EQ(second.exitCode, 0);
  }

  // The claim's word for a seat of the record's match.
  static std::string ResultWord(const std::string& record, int seat) {
    HeadlessMatch match(test::SourceTablesOrEmpty());
    EXPECT_TRUE(match.Replay(record)) << match.error();
    GameResult result = match.Summary().result.value_or(GameResult::FORFEIT);
    if (seat == 1 && result == GameResult::WON) result = GameResult::LOST;
    else if (seat == 1 && result == GameResult::LOST) result = GameResult::WON;
    return GameRewardSelector::ResultWord(result, false);
  }

  Answer Book(const std::string& token, const std::string& ticketID, int gameType, const std::string& record,
              const std::string& result) {
    return Event(token, "BookMatch",
                 {{"ticketId", ticketID}, {"gameType", gameType}, {"result", result}, {"record", record}});
  }
};

// Two accounts meet by matchmaking, each device on its own ticket: each books the match its room
// relayed, on the seat its device played. A record of other inputs, a ticket no device presented
// and another account's ticket book nothing.
TEST_P(OnlineBookingTest, AnOnlineMatchIsBookedFromTheInputsItsRoomRelayed) {
  Device alice{Register("alice")}, bob{Register("bob")};
  alice.ticketID = Ticket(alice.token, 2);
  bob.ticketID = Ticket(bob.token, 2);
  const std::string unplayed = Ticket(alice.token, 2);
  ASSERT_NO_FATAL_FAILURE(PlayPair(alice, bob));
  ASSERT_FALSE(alice.record.empty());
  const std::string aliceWord = ResultWord(alice.record, 0), bobWord = ResultWord(bob.record, 1);

  EXPECT_EQ(Book(alice.token, unplayed, 2, alice.record, aliceWord).error(),
            "Match not accepted: not played in a room (code 5)");
  EXPECT_EQ(Book(bob.token, alice.ticketID, 2, alice.record, aliceWord).error(), "No such match (code 5)");
  // A whole match of the ticket's kind, but not the one relayed.
  Played other;
  other.seed = 7;
  PlayRecord(other, SeatKind::Hard, "");
  EXPECT_EQ(Book(alice.token, alice.ticketID, 2, other.record, other.result).error(),
            "Match not accepted: not the inputs the room relayed (code 5)");
  // The seat is the one the ticket's device played: alice's result claimed on bob's ticket is not his.
  if (aliceWord != bobWord) {
    EXPECT_EQ(Book(bob.token, bob.ticketID, 2, bob.record, aliceWord).error(),
              "Match not accepted: not the match's result (code 5)");
  }

  Answer booked = Book(alice.token, alice.ticketID, 2, alice.record, aliceWord);
  ASSERT_EQ(booked.status, 200) << booked.body;
  EXPECT_EQ(booked.data()["result"], aliceWord);
  EXPECT_EQ(Book(alice.token, alice.ticketID, 2, alice.record, aliceWord).error(), "Match already booked (code 4)");
  // Either device's record is the match: bob's own books his seat.
  booked = Book(bob.token, bob.ticketID, 2, alice.record, bobWord);
  ASSERT_EQ(booked.status, 200) << booked.body;
  EXPECT_EQ(booked.data()["result"], bobWord);
}

// One account on both seats of a friend room plays no one: nothing is booked. A ticket already
// played in a room, or one the server never dealt, is refused when presented again.
TEST_P(OnlineBookingTest, AMatchAgainstTheSameAccountOrOnAPlayedTicketIsNotBooked) {
  const std::string token = Register("carol");
  Device first{token, Ticket(token, 4)}, second{token, Ticket(token, 4)};
  ASSERT_NO_FATAL_FAILURE(PlayPair(first, second, "--seat0 hard --friend swordfish"));
  EXPECT_EQ(Book(token, first.ticketID, 4, first.record, ResultWord(first.record, 0)).error(),
            "Match not accepted: not played against another player (code 5)");

  // Presented again once the room is gone and its match stored (a good ticket gets no answer).
  auto refused = [&](const std::string& ticket) {
    RoomSocket socket(server->Port());
    socket.Send(json{{"op", "connect"}, {"version", "0.1"}});
    socket.Send(json{{"op", "ticket"}, {"id", ticket}});
    while (auto message = socket.Read(std::chrono::milliseconds(300)))
      if ((*message)["ev"] == "error") return (*message)["message"] == "refused: not an open match ticket";
    return false;
  };
  bool played = false;
  for (int attempt = 0; attempt < 50 && !played; ++attempt) played = refused(first.ticketID);
  EXPECT_TRUE(played);
  EXPECT_TRUE(refused("0123456789abcdef0123456789abcdef"));
  EXPECT_FALSE(refused(Ticket(token, 4)));
}

// The second device is killed mid-match and a new run of it comes back on the same ticket: it
// plays on in its seat, and both devices book the match.
TEST_P(OnlineBookingTest, ADeviceThatComesBackOnItsTicketPlaysOnInItsSeat) {
  Device alice{Register("alice")}, bob{Register("bob")};
  alice.ticketID = Ticket(alice.token, 4);
  bob.ticketID = Ticket(bob.token, 4);
  auto master = std::async(std::launch::async, [&] { Run(alice, "--friend swordfish"); });
  for (int attempt = 0; attempt < 500 && Rooms() != 1; ++attempt) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // The first run's debug lines count the inputs it took in.
  std::filesystem::path lines = std::filesystem::temp_directory_path() / ("korvath-booking-" + std::to_string(getpid()) + ".err");
  std::string killed = "exec env KORVATH_DEBUG=1 " + std::string(KORVATH_BINARY) + " match --server ws://127.0.0.1:" +
                       std::to_string(server->Port()) + " --friend swordfish --ticket " + bob.ticketID + " >/dev/null 2>" +
                       lines.string();
  pid_t pid = fork();
  if (pid == 0) {
    execl("/bin/sh", "sh", "-c", killed.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  ASSERT_GT(pid, 0);
  auto taken = [&] {
    std::ifstream in(lines);
    int inputs = 0;
    for (std::string line; std::getline(in, line);) inputs += line.find(" receiving data ") != std::string::npos;
    return inputs;
  };
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (taken() < 20 && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  std::filesystem::remove(lines);
  Run(bob, "--friend swordfish");
  master.get();
  ASSERT_EQ(bob.exitCode, 0);
  ASSERT_EQ(alice.exitCode, 0);

  Answer booked = Book(bob.token, bob.ticketID, 4, bob.record, ResultWord(bob.record, 1));
  EXPECT_EQ(booked.status, 200) << booked.body;
  booked = Book(alice.token, alice.ticketID, 4, alice.record, ResultWord(alice.record, 0));
  EXPECT_EQ(booked.status, 200) << booked.body;
}

INSTANTIATE_TEST_SUITE_P(Stores, OnlineBookingTest, ::testing::Values("sqlite", "postgresql"), KindName);

}  // namespace
}  // namespace korvath::test
