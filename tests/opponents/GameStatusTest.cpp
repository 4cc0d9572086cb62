/*
 * Fills a relay with players in rooms, runs the status screen on a client of its own, and checks
 * the text it shows and how often its alert starts. Client adds a connected player, Fill uses it
 * to make and join rooms, and Screen then builds the component and wires its fields. Frames run on
 * one headless host drive both sides, so Fill and Screen have to come before the frames whose
 * result is checked. The clock line is tested apart, through a function that needs no host.
 */
#include <gtest/gtest.h>

#include "opponents/GameStatus.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SilentAudioDevice.h"
#include "platform/host/HeadlessHost.h"
#include "platform/network/RelayRoomClient.h"
#include "platform/network/RoomRelay.h"
#include "platform/ui/Text.h"

namespace korvath {
namespace {

// The status screen on the scripted room service, with players made by other clients of one relay.
class GameStatusTest : public ::testing::Test {
 protected:
  // The members exist before this body runs and are destroyed after the destructor's body, so the
  // current device never points at a dead object.
  GameStatusTest() { IAudioDevice::SetCurrent(&audio); }
  ~GameStatusTest() override { IAudioDevice::SetCurrent(nullptr); }

  // rooms rooms, the first `full` of them with two players, the others with one.
  void Fill(int rooms, int full) {
    for (int i = 0; i < rooms; ++i) {
      const std::string name = "room" + std::to_string(i);
      auto& creator = Client();
      creator.CreateRoom(name, RoomOptions{2, true, {}, {}}, {});
      if (i < full) Client().JoinRoom(name);
    }
    host.RunFrame();
  }
  // Runs a frame so that the connection can settle before the caller asks for a room. The
  // reference stays valid while the vector grows, since the client itself lives on the heap.
  RelayRoomClient& Client() {
    clients.push_back(std::make_unique<RelayRoomClient>(host.runtime(), relay));
    clients.back()->Connect("0.1");
    host.RunFrame();
    return *clients.back();
  }
  GameStatus& Screen() {
    SceneObject* object = host.runtime().CreateObject("GameStatus");
    status = object->AddComponent<GameStatus>();
    status->statusText = object->CreateChild("Status")->AddComponent<Text>();
    status->audioSource = object->AddComponent<AudioSource>();
    status->alertClip = std::make_shared<const AudioClip>(AudioClip{"alert", 0.5f});
    screenClient = std::make_unique<RelayRoomClient>(host.runtime(), relay);
    // The component gets a plain pointer; the fixture keeps ownership of the client.
    status->roomService = screenClient.get();
    return *status;
  }
  // Index 0 is the first line. An index past the end yields the last line, not an empty one: find
  // returns npos, and adding 1 wraps it to 0.
  std::string Line(int index) const {
    std::string text = status->statusText->text;
    for (int i = 0; i < index; ++i) text = text.substr(text.find('\n') + 1);
    return text.substr(0, text.find('\n'));
  }

  // The host comes first because the members below are built from its clock and runtime and must
  // be gone before it.
  HeadlessHost host;
  SilentAudioDevice audio{host.clock()};
  RoomRelay relay;
  std::vector<std::unique_ptr<RelayRoomClient>> clients;
  std::unique_ptr<RelayRoomClient> screenClient;
  GameStatus* status = nullptr;
};

TEST_F(GameStatusTest, AFreeSeatInThreeRoomsOfFivePlayersSoundsTheAlertEveryFiveSeconds) {
  // Three creators and two joiners make five players in rooms; the screen's own client is the
  // sixth and sits in none.
  Fill(3, 2);
  Screen();
  host.RunFrames(2);
  EXPECT_EQ(status->statusText->text,
            "Total Online Players: 6\nPlayers Not In Rooms: 1\nPlayers In Rooms: 5\nTotal Rooms: 3\nAvailable Rooms: 1");
  EXPECT_EQ(audio.Starts("alert"), 1);
  host.RunSeconds(5);
  EXPECT_EQ(audio.Starts("alert"), 2);
}

TEST_F(GameStatusTest, FullRoomsAreSilent) {
  Fill(3, 3);
  Screen();
  // Longer than the five-second alert period, so a late alert would be caught as well.
  host.RunSeconds(6);
  EXPECT_EQ(Line(4), "Available Rooms: 0");
  EXPECT_EQ(Line(2), "Players In Rooms: 6");
  EXPECT_EQ(audio.Starts("alert"), 0);
}

// The times are read as UTC on a twelve-hour clock, where midnight and noon both show 12.
TEST(GameStatusTimeTest, TheClockLineReadsInUnitedStatesEnglish) {
  EXPECT_EQ(GameStatus::FormatTime(1798327509), "December 26, 2026 11:25:09 PM");
  EXPECT_EQ(GameStatus::FormatTime(1767225600), "January 1, 2026 12:00:00 AM");
  EXPECT_EQ(GameStatus::FormatTime(1767268800), "January 1, 2026 12:00:00 PM");
}

}  // namespace
}  // namespace korvath
