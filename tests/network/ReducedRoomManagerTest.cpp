/*
 * Checks the test room manager, which sends each player to one hidden room named from a configured
 * password instead of searching by collection. The devices share a relay, and each moves only when
 * its own host runs frames.
 */
#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "opponents/RoomMatchmaker.h"
#include "opponents/TestRoomMatchmaker.h"
#include "platform/host/HeadlessHost.h"
#include "platform/network/RelayRoomClient.h"
#include "platform/network/RoomRelay.h"

using namespace korvath;

namespace {

struct SimpleDevice {
  HeadlessHost host;
  std::unique_ptr<RelayRoomClient> service;
  TestRoomMatchmaker* rooms = nullptr;

  explicit SimpleDevice(RoomRelay& relay) {
    service = std::make_unique<RelayRoomClient>(host.runtime(), relay);
    rooms = host.runtime().CreateObject("Rooms")->AddComponent<TestRoomMatchmaker>();
    rooms->service = service.get();
    host.RunFrames(2);  // connects
  }
  // The room manager lives in the host, which is destroyed after the service, so its pointer is
  // cleared first.
  ~SimpleDevice() { rooms->service = nullptr; }
};

class ReducedRoomManagerTest : public ::testing::Test {
 protected:
  // The password is static and would otherwise carry over into the test that needs none
  // configured.
  void TearDown() override { TestRoomMatchmaker::testPassword.clear(); }
  RoomRelay relay;
};

TEST_F(ReducedRoomManagerTest, BothGoToTheOneTestRoomNamedFromTheConfiguredPassword) {
  TestRoomMatchmaker::testPassword = "test room of the suite";  // the test configuration's
  SimpleDevice a(relay), b(relay);
  a.rooms->MPPlay();
  a.host.RunFrames(2);
  b.rooms->MPPlay();
  b.host.RunFrames(2);
  ASSERT_TRUE(a.service->inRoom() && b.service->inRoom());
  EXPECT_EQ(a.service->roomName(), b.service->roomName());
  EXPECT_EQ(a.rooms->roomName, *RoomMatchmaker::PasswordRoomName("test room of the suite"));
  // The const view selects the read-only lookup, whose result is null when no room has that name.
  const RoomRelay::Room* room = std::as_const(relay).FindRoom(a.service->roomName());
  ASSERT_TRUE(room);
  EXPECT_FALSE(room->options.isVisible);
  // The same values as for a friend's password room.
  EXPECT_EQ(room->options.customRoomProperties, (RoomProperties{{"C0", 2000}, {"C1", 7}}));
  EXPECT_EQ(TestRoomMatchmaker::THRESHOLDS_PER_RETRY_NONE, std::vector<int>{1000});
}

TEST_F(ReducedRoomManagerTest, WithoutAConfiguredPasswordNothingIsJoined) {
  SimpleDevice a(relay);
  a.rooms->MPPlay();
  a.host.RunFrames(2);
  EXPECT_FALSE(a.service->inRoom());
  // The relay's count shows that no room was made either, not just that none was joined.
  EXPECT_EQ(relay.countOfRooms(), 0);
}

}  // namespace
