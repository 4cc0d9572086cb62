/*
 * Checks how players are brought together, first the tables and names behind a search, then whole
 * searches between simulated devices. Each device has its own host and meets the others only
 * through the shared relay, so it makes progress only when the test runs its frames or seconds.
 * The usual course is to start a search, run a few frames for the relay's answers and then look at
 * the room. The preview switch and the room name key are static and outlive a test, so the tests
 * that set them put them back at their end.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "opponents/RoomMatchmaker.h"
#include "platform/host/HeadlessHost.h"
#include "platform/network/NetworkView.h"
#include "platform/network/RelayRoomClient.h"
#include "platform/network/RoomRelay.h"
#include "platform/runtime/Log.h"
#include "shell/MainMenuManager.h"

using namespace korvath;

namespace {

TEST(MatchmakingTables, SearchFilterByCollectionSizeAndMargin) {
  struct Case {
    int cards, margin;
    bool preview;
    std::string filter;
  };
  // The range is the collection size plus and minus the margin, 120 with 10 giving 110 to 130, and
  // its lower end may go below zero. A preview build ignores both numbers and searches for 9000
  // alone, which keeps it apart from ordinary rooms.
  for (const Case& c : std::vector<Case>{{120, 10, false, "C0 >= 110 AND C0 <= 130 AND C1 = 7"},
                                          {3, 10, false, "C0 >= -7 AND C0 <= 13 AND C1 = 7"},
                                          {0, 500, false, "C0 >= -500 AND C0 <= 500 AND C1 = 7"},
                                          {120, 10, true, "C0 >= 9000 AND C0 <= 9000 AND C1 = 7"}}) {
    RoomMatchmaker::previewBuild = c.preview;
    EXPECT_EQ(RoomMatchmaker::SearchFilter(c.cards, c.margin), c.filter);
  }
  RoomMatchmaker::previewBuild = false;
}

TEST(MatchmakingTables, MarginsByOpenSeats) {
  using P = RoomMatchmaker;
  struct Case {
    int rooms, playersInRooms;
    std::vector<int> margins;
  };
  // Open seats are two per room less the players inside. No open seat gives one wide attempt, 1 to
  // 49 give three widening margins, and from 50 (2 * 30 - 10) the search begins narrow and tries
  // each margin twice.
  for (const Case& c : std::vector<Case>{{0, 0, {500}},
                                          {10, 20, {500}},
                                          {10, 19, {10, 30, 500}},
                                          {30, 11, {10, 30, 500}},  // 49 open seats
                                          {30, 10, {10, 10, 20, 20, 30, 30, 40, 40}}}) {
    SCOPED_TRACE(std::to_string(c.rooms) + " rooms, " + std::to_string(c.playersInRooms) + " players");
    EXPECT_EQ(P::ThresholdsForOpenSeats(2 * c.rooms - c.playersInRooms), c.margins);
  }
}

TEST(MatchmakingTables, RoomPropertiesByKind) {
  RoomOptions password = RoomMatchmaker::PasswordRoomOptions();
  EXPECT_EQ(password.maxPlayers, 2);
  EXPECT_FALSE(password.isVisible);
  EXPECT_EQ(password.customRoomProperties, (RoomProperties{{"C0", 2000}, {"C1", 7}}));
  // A password room is hidden and found by its name, so it lists no properties for the lobby. A
  // public room lists the two that the search filter compares.
  EXPECT_TRUE(password.customRoomPropertiesForLobby.empty());
  RoomOptions open = RoomMatchmaker::PublicRoomOptions(120);
  EXPECT_EQ(open.maxPlayers, 2);
  EXPECT_TRUE(open.isVisible);
  EXPECT_EQ(open.customRoomProperties, (RoomProperties{{"C0", 120}, {"C1", 7}}));
  EXPECT_EQ(open.customRoomPropertiesForLobby, (std::vector<std::string>{"C0", "C1"}));
}

TEST(FriendRoom, TheNameIsAKeyedHashOfThePasswordThatNeverShowsIt) {
  RoomMatchmaker::roomNameKey = "key one";
  auto name = RoomMatchmaker::PasswordRoomName("Swordfish");
  ASSERT_TRUE(name);
  // The same password and key must give the same name each time, or two friends would end up in
  // different rooms.
  EXPECT_EQ(name, RoomMatchmaker::PasswordRoomName("Swordfish"));
  EXPECT_EQ(name->find("Swordfish"), std::string::npos);
  EXPECT_NE(name, RoomMatchmaker::PasswordRoomName("swordfish"));   // case as typed
  EXPECT_NE(name, RoomMatchmaker::PasswordRoomName("Swordfish "));  // no trimming
  RoomMatchmaker::roomNameKey = "key two";
  // The key is part of the hash, so players only meet if their keys are the same.
  EXPECT_NE(name, RoomMatchmaker::PasswordRoomName("Swordfish"));
  RoomMatchmaker::roomNameKey.clear();
  // Passwords under four characters give no name at all; "abcd" has just enough.
  EXPECT_FALSE(RoomMatchmaker::PasswordRoomName(""));
  EXPECT_FALSE(RoomMatchmaker::PasswordRoomName("abc"));
  EXPECT_TRUE(RoomMatchmaker::PasswordRoomName("abcd"));
}

// One device on the scripted relay with its shell and its room manager.
struct Device {
  HeadlessHost host;
  std::unique_ptr<RelayRoomClient> service;
  MainMenuManager* shell = nullptr;
  RoomMatchmaker* rooms = nullptr;

  // The number of online games matters to the waiting time: a player with 0 counts as new and
  // waits only 2 seconds for an opponent.
  Device(RoomRelay& relay, int onlineGames) {
    service = std::make_unique<RelayRoomClient>(host.runtime(), relay);
    host.runtime().RegisterTemplate("NetworkPlayer", [](SceneObject& root) { root.AddComponent<NetworkView>(); });
    SceneObject* object = host.runtime().CreateObject("Managers");
    shell = object->AddComponent<MainMenuManager>();
    shell->user.completedMPGames = onlineGames;
    rooms = object->AddComponent<RoomMatchmaker>();
    // Has to be set before the first frame below, which is when the connection is made.
    rooms->service = service.get();
    rooms->shell = Ref<MainMenuManager>(shell);
    shell->roomMatchmaker = Ref<RoomMatchmaker>(rooms);
    host.RunFrame();  // connects
    host.RunFrame();
  }
  // Members are destroyed in reverse order, so the service goes before the host that owns the room
  // manager. Clearing the pointer first keeps the manager from reaching a destroyed service.
  ~Device() { rooms->service = nullptr; }
  // An operator (who waits without limit) alone in a public room of a far larger collection.
  void WaitInRoomOfCards(int cards) {
    shell->user.admin = true;
    shell->user.SetUnlockedCardsWithoutSavingLocally(std::vector<std::string>(cards, "card"));
    Search();
    host.RunFrames(2);
  }
  void Search() {
    // Set before the search begins, because the retries go on only while this flag holds.
    shell->attemptingToPlay = true;
    rooms->MPPlay();
  }
};

class MatchmakingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Takes the search lines of every device in the test, so a test with someone already waiting
    // clears the list before the search it wants to see.
    logID = Log::AddCallback([this](LogLevel, const std::string& message, const std::string&) {
      if (message.rfind("Try to join", 0) == 0 || message.rfind("Can't find", 0) == 0) searchLines.push_back(message);
    });
  }
  // The callback holds a pointer to this fixture and must not outlive it.
  void TearDown() override { Log::RemoveCallback(logID); }

  // Belongs to the fixture and so outlives the devices, which are locals of the test bodies.
  RoomRelay relay;
  std::vector<std::string> searchLines;
  int logID = 0;
};

TEST_F(MatchmakingTest, WithNoOpenSeatOneAttemptThenAnOwnRoomThenTheDisguisedGame) {
  Device device(relay, 0);
  ASSERT_EQ(device.service->state(), ClientState::ConnectedToMaster);
  device.Search();
  device.host.RunFrames(2);
  EXPECT_EQ(searchLines, (std::vector<std::string>{"Try to join Game with threshold 500",
                                                   "Can't find a room that meets criteria, will create one!"}));
  ASSERT_TRUE(device.service->inRoom());
  EXPECT_TRUE(device.rooms->fakeGamePending());
  EXPECT_EQ(device.rooms->avgWaitTimeGuess, 15);
  // Stops just short of the 2 seconds; the next 0.3 take the total to 2.2 and past them.
  device.host.RunSeconds(1.9);
  EXPECT_TRUE(device.service->inRoom());  // a new player waits 2 seconds
  device.host.RunSeconds(0.3);
  device.host.RunFrames(3);
  EXPECT_TRUE(device.shell->isFakeMPGame);
  EXPECT_TRUE(device.service->offlineMode());
  EXPECT_FALSE(device.rooms->switchingToFakeGame);
  // The device's own room must be gone from the relay, or other players could still be sent to
  // someone who is playing the computer.
  EXPECT_EQ(relay.countOfRooms(), 0);
}

TEST_F(MatchmakingTest, ASecondPlayerFindsTheRoomAndAStartedRoomIsFoundByNobody) {
  Device first(relay, 10), second(relay, 10), third(relay, 10);
  // The first search is run to its end before the second starts, so there is a room to find.
  first.Search();
  first.host.RunFrames(2);
  ASSERT_TRUE(first.service->inRoom());
  second.Search();
  second.host.RunFrames(2);
  ASSERT_TRUE(second.service->inRoom());
  EXPECT_EQ(second.service->roomName(), first.service->roomName());
  // Lets the first device hear of the second player before the game is started.
  first.host.RunFrames(2);
  first.rooms->OnGameStarted();
  EXPECT_FALSE(first.rooms->fakeGamePending());
  // The room is full, hidden and marked started; a third player's search widens and makes its own.
  third.Search();
  third.host.RunFrames(2);
  ASSERT_TRUE(third.service->inRoom());
  EXPECT_NE(third.service->roomName(), first.service->roomName());
}

// A third friend with the same password finds the room full: the search is tried again every three
// seconds, joins once a seat is free, and after its retries gives up rather than spinning for ever.
TEST_F(MatchmakingTest, AFullFriendRoomIsTriedAgainThenGivenUp) {
  RoomMatchmaker::roomNameKey = "test key";
  Device first(relay, 10), second(relay, 10), third(relay, 10), fourth(relay, 10);
  // The same password on all four leads them to one room name, and that room has two seats.
  for (Device* device : {&first, &second, &third, &fourth}) device->rooms->privateRoomName = "swordfish";
  first.Search();
  first.host.RunFrames(2);
  second.Search();
  second.host.RunFrames(2);
  ASSERT_TRUE(second.service->inRoom());
  third.Search();
  third.host.RunFrames(2);
  EXPECT_FALSE(third.service->inRoom());
  EXPECT_TRUE(third.rooms->retryPending());
  second.rooms->LeaveGame();  // a seat comes free before the retry
  second.host.RunFrames(2);
  // Just over the three seconds between two tries, so exactly one retry comes due.
  third.host.RunSeconds(3.1);
  third.host.RunFrames(2);
  EXPECT_TRUE(third.service->inRoom());

  // The third device has taken the free seat, so the room is full again. Three waits of 3.1
  // seconds use up the retries, and the frames after the loop deliver the last refusal.
  fourth.Search();
  for (int retry = 0; retry < 3; ++retry) {
    fourth.host.RunFrames(2);
    fourth.host.RunSeconds(3.1);
  }
  fourth.host.RunFrames(2);
  EXPECT_FALSE(fourth.service->inRoom());
  EXPECT_FALSE(fourth.rooms->retryPending());
  EXPECT_FALSE(fourth.shell->attemptingToPlay);  // given up, no endless spinner
  RoomMatchmaker::roomNameKey.clear();
}

TEST_F(MatchmakingTest, WithFewOpenSeatsTheMarginWidensEveryThreeSeconds) {
  // Someone waits in a room that this search never fits: 1 open seat, so the FEW margins.
  Device alone(relay, 10);
  // A collection of 5000 is out of reach even for the widest margin of 500, so the searcher has to
  // go through every step.
  alone.WaitInRoomOfCards(5000);
  searchLines.clear();
  Device searcher(relay, 10);
  searcher.Search();
  searcher.host.RunFrames(2);
  EXPECT_TRUE(searcher.rooms->retryPending());
  // The first margin was tried at once; each of these waits brings on the next one, and after 500
  // fails the search makes its own room.
  searcher.host.RunSeconds(3.1);
  searcher.host.RunSeconds(3.1);
  EXPECT_EQ(searchLines, (std::vector<std::string>{"Try to join Game with threshold 10",
                                                   "Try to join Game with threshold 30",
                                                   "Try to join Game with threshold 500",
                                                   "Can't find a room that meets criteria, will create one!"}));
}

TEST_F(MatchmakingTest, CancellingDuringTheRetryWaitStopsTheNextJoin) {
  Device alone(relay, 10);
  alone.WaitInRoomOfCards(5000);
  searchLines.clear();
  Device searcher(relay, 10);
  searcher.Search();
  searcher.host.RunFrames(2);
  // Clears the flag while a retry is pending. The 10 seconds that follow would be enough for both
  // remaining margins, so a single search line shows that the retry stopped.
  searcher.shell->attemptingToPlay = false;
  searcher.host.RunSeconds(10);
  EXPECT_EQ(searchLines, (std::vector<std::string>{"Try to join Game with threshold 10"}));
  EXPECT_FALSE(searcher.service->inRoom());
}

}  // namespace
