#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "server/RoomSocket.h"
#include "server/ServerProcess.h"

namespace korvath::test {
namespace {

using nlohmann::json;
using std::chrono::steady_clock;

constexpr int kSmallReceiveBuffer = 4096;

json Lobby() { return {{"name", "myLobby"}, {"sql", true}}; }
json Options() { return {{"maxPlayers", 2}, {"visible", true}, {"properties", json::object()}, {"listed", json::array()}}; }

json Chatter(const std::string& text) {
  return {{"op", "rpc"}, {"view", 1001}, {"method", "M"}, {"target", "others"}, {"args", {{{"s", text}}}}};
}

void Connect(RoomSocket& socket) {
  socket.Send(json{{"op", "connect"}, {"version", "0.1"}});
  ASSERT_TRUE(socket.ReadUntil("connected"));
}

// The server still answers another player, and quickly.
void ExpectHealthyWithin2s(uint16_t port) {
  auto start = steady_clock::now();
  auto reply = HttpCall(port, http::verb::get, "/health");
  EXPECT_EQ(reply.result(), http::status::ok);
  EXPECT_LT(steady_clock::now() - start, std::chrono::seconds(2));
}

// a talks to b, who never reads (and answers no ping but sends pongs of its own).
struct Pair {
  Pair(uint16_t port, const std::string& room) : a(port), b(port, kSmallReceiveBuffer) {
    Connect(b);
    b.Send(json{{"op", "create"}, {"name", room}, {"options", Options()}, {"lobby", Lobby()}});
    EXPECT_TRUE(b.ReadUntil("joined"));  // b reads this far and no further
    Connect(a);
    a.Send(json{{"op", "join"}, {"name", room}});
    EXPECT_TRUE(a.ReadUntil("joined"));
  }
  RoomSocket a;
  RoomSocket b;
};

// One peer that never reads holds no more than about a megabyte of the server: past it, it is
// dropped and the room goes on without it.
TEST(RoomFloodTest, APeerThatNeverReadsIsDroppedPastAMegabyte) {
  ServerProcess server;
  Pair pair(server.Port(), "flood");
  const std::string text(8000, 'x');
  // Beyond what the kernel buffers for b (a few megabytes on loopback) and a megabyte more, in
  // far fewer frames than the frame bound.
  for (int i = 0; i < 800; ++i) pair.a.SendMaybeCut(Chatter(text).dump());
  auto gone = pair.a.ReadUntil("gone");
  ASSERT_TRUE(gone);
  EXPECT_EQ((*gone)["actor"], 1);
  ExpectHealthyWithin2s(server.Port());
}

// A talker owning many objects fills its listener's queue to about the bound and leaves: the
// listener overflows on the messages of that leave, while the relay walks the room it is the last
// of. Rooms of differing fill make sure one overflow lands there.
TEST(RoomFloodTest, AListenerOverflowingWhileTheLastTalkerLeavesHarmsNoOne) {
  ServerProcess server;
  const std::string text(8 * 1024, 'y');
  for (int round = 0; round < 16; ++round) {
    SCOPED_TRACE(round);
    Pair pair(server.Port(), "room" + std::to_string(round));
    for (int view = 2001; view <= 2016; ++view)
      pair.a.Send(json{{"op", "spawn"}, {"view", view}, {"resource", "R"}, {"x", 0}, {"y", 0}, {"rotation", 0}});
    // The kernel takes in about 2.7 MB for b before the server's queue grows (loopback, Linux).
    int frames = 4300 + 12 * round;
    for (int i = 0; i < frames; ++i) pair.a.SendMaybeCut(Chatter(text).dump());
    pair.b.Pong();
    pair.a.SendMaybeCut(json{{"op", "leave"}}.dump());
    // a hears its leave once the server has handled everything a sent.
    std::optional<json> heard;
    while ((heard = pair.a.Read(std::chrono::seconds(20))) && (*heard)["ev"] != "left") {
    }
    ASSERT_TRUE(heard);
    ExpectHealthyWithin2s(server.Port());
  }
}

}  // namespace
}  // namespace korvath::test
