#include <gtest/gtest.h>

#include <string>

#include "server/RoomSocket.h"
#include "server/ServerProcess.h"

namespace korvath::test {
namespace {

using nlohmann::json;

json Lobby() { return {{"name", "myLobby"}, {"sql", true}}; }

json Options() {
  return {{"maxPlayers", 2}, {"visible", true}, {"properties", {{"C0", 120}, {"C1", 7}}}, {"listed", {"C0", "C1"}}};
}

json Spawn(int view) {
  return {{"op", "spawn"}, {"view", view}, {"resource", "NetworkPlayer"}, {"x", 0}, {"y", 0}, {"rotation", 0}};
}

json Input(int view, int type, int value) {
  return {{"op", "rpc"},
          {"view", view},
          {"method", "RpcClientReceiveData"},
          {"target", "all"},
          {"args", {{{"h", type}}, {{"h", 0}}, {{"i", value}}, {{"i", -1}}, {{"i", 0}}}}};
}

// Two raw clients in one room "duel": a the master (actor 1), b the other (actor 2), each with a
// networked player.
class RoomServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (RoomSocket* socket : {&a, &b}) {
      socket->Send(json{{"op", "connect"}, {"version", "0.1"}});
      ASSERT_TRUE(socket->ReadUntil("connected"));
    }
    a.Send(json{{"op", "create"}, {"name", "duel"}, {"options", Options()}, {"lobby", Lobby()}});
    auto joinedA = a.ReadUntil("joined");
    ASSERT_TRUE(joinedA);
    EXPECT_EQ((*joinedA)["actor"], 1);
    b.Send(json{{"op", "join"}, {"name", "duel"}});
    auto joinedB = b.ReadUntil("joined");
    ASSERT_TRUE(joinedB);
    EXPECT_EQ((*joinedB)["actor"], 2);
    EXPECT_EQ((*joinedB)["master"], 1);
    ASSERT_TRUE(a.ReadUntil("entered"));
    a.Send(Spawn(1001));
    b.Send(Spawn(2001));
    ASSERT_TRUE(b.ReadUntil("spawn"));
    ASSERT_TRUE(a.ReadUntil("spawn"));
  }

  ServerProcess server;
  RoomSocket a{server.Port()};
  RoomSocket b{server.Port()};
};

TEST_F(RoomServerTest, CallsReachEveryoneInOneOrderStampedWithTheSender) {
  a.Send(Input(1001, 0, 1));
  b.Send(Input(2001, 0, 2));
  a.Send(Input(1001, 0, 3));
  for (int i = 0; i < 3; ++i) {
    auto onA = a.ReadUntil("rpc");
    auto onB = b.ReadUntil("rpc");
    ASSERT_TRUE(onA && onB);
    EXPECT_EQ(*onA, *onB);
    int value = (*onA)["args"][2]["i"];
    EXPECT_EQ((*onA)["sender"], value == 2 ? 2 : 1);
  }
}

// Each forged frame is refused with an error reply; the sender's connection and the room go on.
TEST_F(RoomServerTest, ForgedFramesAreRefusedAndTheRoomGoesOn) {
  struct Forgery {
    std::string what;
    std::string frame;
  };
  json speaksForB = Input(2001, 0, 9);
  speaksForB["sender"] = 2;
  json spawnsForB = Spawn(2002);
  json ownsForB = Spawn(1002);
  ownsForB["owner"] = 2;
  std::vector<Forgery> forgeries = {
      {"a call that names another actor", speaksForB.dump()},
      {"an object in another actor's range", spawnsForB.dump()},
      {"an object that names another owner", ownsForB.dump()},
      {"a malformed frame", "{\"op\": \"rpc\", \"view\": "},
      {"not an object", "[1, 2, 3]"},
      {"a parameter of no known type", json{{"op", "rpc"}, {"view", 1001}, {"method", "M"}, {"target", "all"},
                                            {"args", {{{"x", 1}}}}}.dump()},
      {"a short out of range", json{{"op", "rpc"}, {"view", 1001}, {"method", "M"}, {"target", "all"},
                                    {"args", {{{"h", 70000}}}}}.dump()},
      {"an unknown request", json{{"op", "kick"}, {"actor", 1}}.dump()},
  };
  for (const Forgery& forgery : forgeries) {
    SCOPED_TRACE(forgery.what);
    a.Send(forgery.frame);
    auto reply = a.Read();
    ASSERT_TRUE(reply);
    EXPECT_EQ((*reply)["ev"], "error");
  }
  // Nothing of it reached b; the next honest call does, from a.
  a.Send(Input(1001, 0, 5));
  auto onB = b.Read();
  ASSERT_TRUE(onB);
  EXPECT_EQ((*onB)["ev"], "rpc");
  EXPECT_EQ((*onB)["sender"], 1);
  EXPECT_EQ((*onB)["args"][2]["i"], 5);
}

// The server relays what the other device sends with its own actor: a seed sent by b, who is
// not the master, reaches a as b's, so a's network player refuses it as not from the master.
TEST_F(RoomServerTest, ASeedFromTheOtherDeviceArrivesAsItsOwn) {
  constexpr int TYPE_SEED = 1;
  json forged = Input(1001, TYPE_SEED, 42);  // on a's network player, as if a had sent it
  b.Send(forged);
  auto onA = a.ReadUntil("rpc");
  ASSERT_TRUE(onA);
  EXPECT_EQ((*onA)["sender"], 2);
  EXPECT_EQ((*onA)["view"], 1001);
}

TEST_F(RoomServerTest, AFilterWithOtherTextIsRefused) {
  RoomSocket c(server.Port());
  c.Send(json{{"op", "connect"}, {"version", "0.1"}});
  ASSERT_TRUE(c.ReadUntil("connected"));
  for (std::string filter : {"C0 >= 110 OR C1 = 7", "C0 >= 110; DROP TABLE rooms", "C0 >= '110'", "C0 >= 1 AND",
                             "C0 >= 110 AND C0 <= 130 AND C1 = 7 --"}) {
    SCOPED_TRACE(filter);
    c.Send(json{{"op", "joinRandom"}, {"maxPlayers", 2}, {"lobby", Lobby()}, {"filter", filter}});
    auto reply = c.ReadUntil("failed");
    ASSERT_TRUE(reply);
    EXPECT_EQ((*reply)["request"], "joinRandom");
    EXPECT_EQ((*reply)["message"], "invalid filter");
  }
  // A peer in a room cannot enter a second one.
  b.Send(json{{"op", "create"}, {"name", "second"}, {"options", Options()}, {"lobby", Lobby()}});
  auto refused = b.ReadUntil("failed");
  ASSERT_TRUE(refused);
  EXPECT_EQ((*refused)["message"], "already in room duel");
  // A full room is found by no filter; a free one with the listed properties is.
  c.Send(json{{"op", "create"}, {"name", ""}, {"options", Options()}, {"lobby", Lobby()}});
  ASSERT_TRUE(c.ReadUntil("joined"));
  RoomSocket d(server.Port());
  d.Send(json{{"op", "connect"}, {"version", "0.1"}});
  d.Send(json{{"op", "joinRandom"}, {"maxPlayers", 2}, {"lobby", Lobby()}, {"filter", "C0 >= 110 AND C0 <= 130 AND C1 = 7"}});
  auto joined = d.ReadUntil("joined");
  ASSERT_TRUE(joined);
  EXPECT_NE((*joined)["room"], "duel");
}

// A frame beyond the bound ends that connection: the others see it leave and keep the room,
// whose master passes to the one who stays.
TEST_F(RoomServerTest, AHugeFrameEndsOnlyItsSendersConnection) {
  json huge = Input(1001, 0, 1);
  huge["args"] = json::array({{{"s", std::string(200 * 1024, 'x')}}});
  a.SendMaybeCut(huge.dump());
  auto destroyed = b.ReadUntil("destroy");
  ASSERT_TRUE(destroyed);
  EXPECT_EQ((*destroyed)["view"], 1001);
  auto gone = b.ReadUntil("gone");
  ASSERT_TRUE(gone);
  EXPECT_EQ((*gone)["actor"], 1);
  EXPECT_EQ((*gone)["master"], 2);
  while (a.Read()) {
  }
  EXPECT_TRUE(a.closed());
  b.Send(Input(2001, 0, 7));
  auto echo = b.ReadUntil("rpc");
  ASSERT_TRUE(echo);
  EXPECT_EQ((*echo)["sender"], 2);
}

// Random joins that make the room when none fits, sent at once: the first makes it, the second
// is seated in it.
TEST(RoomSearchTest, TwoSearchesAtOnceMeetInOneRoom) {
  ServerProcess server;
  RoomSocket a(server.Port()), b(server.Port());
  json search = {{"op", "joinRandomOrCreate"}, {"maxPlayers", 2}, {"lobby", Lobby()},
                 {"filter", "C0 >= 110 AND C0 <= 130 AND C1 = 7"}, {"options", Options()}};
  for (RoomSocket* socket : {&a, &b}) socket->Send(json{{"op", "connect"}, {"version", "0.1"}});
  a.Send(search);
  b.Send(search);
  auto joinedA = a.ReadUntil("joined"), joinedB = b.ReadUntil("joined");
  ASSERT_TRUE(joinedA && joinedB);
  EXPECT_EQ((*joinedA)["room"], (*joinedB)["room"]);
  EXPECT_NE((*joinedA)["created"], (*joinedB)["created"]);
  // A third search, whose filter the room meets no longer (it is full), makes a room of its own.
  RoomSocket c(server.Port());
  c.Send(json{{"op", "connect"}, {"version", "0.1"}});
  c.Send(search);
  auto joinedC = c.ReadUntil("joined");
  ASSERT_TRUE(joinedC);
  EXPECT_NE((*joinedC)["room"], (*joinedA)["room"]);
  EXPECT_EQ((*joinedC)["created"], true);
}

}  // namespace
}  // namespace korvath::test
