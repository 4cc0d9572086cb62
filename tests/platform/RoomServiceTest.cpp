/*
 * Runs simulated devices in one process and checks rooms, networked views and remote calls between
 * them. A Device bundles a runtime, a room service, a log of its events and the calls its objects
 * heard. Devices built on the same RoomRelay meet through it, while one without a relay gets the
 * offline service. Relay traffic takes effect when a device is pumped, so those tests alternate an
 * action with PumpAll and then compare the logs. The filter test needs no device at all.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/host/HeadlessHost.h"
#include "platform/network/NetworkView.h"
#include "platform/network/OfflineRoomService.h"
#include "platform/network/RelayRoomClient.h"
#include "platform/network/RemoteCallReceiver.h"
#include "platform/network/RoomFilter.h"
#include "platform/network/RoomRelay.h"
#include "platform/network/RoomServiceCallbacks.h"

using namespace korvath;

namespace {

// Writes down every event of a service.
struct EventLog : RoomServiceCallbacks {
  std::vector<std::string> events;
  void OnConnectedToMaster() override { events.push_back("master"); }
  void OnJoinRandomFailed(const std::string& m) override { events.push_back("randomFailed:" + m); }
  void OnCreateRoomFailed(const std::string& m) override { events.push_back("createFailed:" + m); }
  void OnJoinRoomFailed(const std::string& m) override { events.push_back("joinFailed:" + m); }
  void OnCreatedRoom() override { events.push_back("created"); }
  void OnJoinedRoom() override { events.push_back("joined"); }
  void OnLeftRoom() override { events.push_back("left"); }
  void OnPlayerEnteredRoom(int a) override { events.push_back("entered:" + std::to_string(a)); }
  void OnPlayerLeftRoom(int a) override { events.push_back("playerLeft:" + std::to_string(a)); }
  void OnMasterClientSwitched(int a) override { events.push_back("masterSwitched:" + std::to_string(a)); }
  void OnDisconnected(const std::string&) override { events.push_back("disconnected"); }
  void OnConnectionFail(const std::string& c) override { events.push_back("connectionFail:" + c); }
  void OnFailedToConnect(const std::string& c) override { events.push_back("failedToConnect:" + c); }
  // Hands over the events so far and leaves the log empty, so the next comparison sees only what
  // happened since.
  std::vector<std::string> Take() { return std::exchange(events, {}); }
};

// A networked object that notes the calls it receives as "method/sender/argument".
struct Echo : Component, RemoteCallReceiver {
  // Points to the list of the Device whose runtime built the object, which must outlive the
  // component.
  std::vector<std::string>* heard;
  explicit Echo(std::vector<std::string>* h) : heard(h) {
    // The template argument fixes the parameters a call must carry. A call with another type or
    // number of parameters does not reach this handler.
    OnRemoteCall<std::string>("Say", [this](const RemoteCall& call, std::string text) {
      heard->push_back(std::to_string(call.viewID) + "/" + std::to_string(call.senderActor) + "/" + text);
    });
  }
};

// One device: a runtime, its service and what its networked objects hear.
struct Device {
  // Declared first, so the runtime exists before the service that is built on it and is destroyed
  // after it.
  HeadlessHost host;
  std::unique_ptr<OfflineRoomService> service;
  EventLog log;
  std::vector<std::string> heard;

  // A null relay selects the offline service. The choice is made once and holds for the life of
  // the device.
  explicit Device(RoomRelay* relay) {
    if (relay) service = std::make_unique<RelayRoomClient>(host.runtime(), *relay);
    else service = std::make_unique<OfflineRoomService>(host.runtime());
    service->AddCallbackTarget(&log);
    // Each device registers the template under the same name, so an object spawned on one can be
    // built on the others. The captured list is this device's own, so calls are noted where they
    // arrive, whoever spawned the object. The capture also means a Device must stay where it was
    // built.
    host.runtime().RegisterTemplate("Echo", [this](SceneObject& root) {
      root.AddComponent<NetworkView>();
      root.AddComponent<Echo>(&heard);
    });
  }
  NetworkView* Spawn() { return service->Instantiate("Echo", {}, 0)->GetComponent<NetworkView>(); }
  // Searches the whole scene, so it also finds objects that other devices spawned.
  std::vector<NetworkView*> Views() { return host.runtime().root().GetComponentsInChildren<NetworkView>(); }
};

const TypedLobby kLobby{"myLobby", LobbyType::SqlLobby};

// C1 is fixed at 7, so the filters below tell rooms apart by C0.
RoomOptions PublicRoom(int c0) { return RoomOptions{2, true, {{"C0", c0}, {"C1", 7}}, {"C0", "C1"}}; }

TEST(OfflineRoomService, OfflineModeGivesALocalRoomWhoseCallsComeBackAtOnce) {
  Device d(nullptr);
  d.service->SetOfflineMode(true);
  EXPECT_TRUE(d.service->IsConnectedAndReady());
  // No room exists to be found, yet offline mode puts the device into a local one. The log shows
  // "joined" without "created". The room state is already right before the pump.
  d.service->JoinRandomRoom(2, kLobby, "C0 >= 0 AND C1 = 7");
  EXPECT_TRUE(d.service->inRoom());
  EXPECT_TRUE(d.service->isMasterClient());
  d.service->Pump();
  EXPECT_EQ(d.log.Take(), (std::vector<std::string>{"master", "joined"}));

  NetworkView* a = d.Spawn();
  NetworkView* b = d.Spawn();
  EXPECT_NE(a->viewID(), b->viewID());
  EXPECT_TRUE(a->isMine() && b->isMine());
  // Alone in the room, the device is its own server and master, so the first two calls come back
  // without a pump. The call to Others has nobody to go to.
  a->RPC("Say", RpcTarget::AllViaServer, {std::string("hi")});
  b->RPC("Say", RpcTarget::MasterClient, {std::string("boss")});
  b->RPC("Say", RpcTarget::Others, {std::string("nobody")});
  EXPECT_EQ(d.heard, (std::vector<std::string>{std::to_string(a->viewID()) + "/1/hi",
                                               std::to_string(b->viewID()) + "/1/boss"}));

  d.service->LeaveRoom();
  d.host.RunFrame();
  EXPECT_TRUE(d.Views().empty());
  EXPECT_EQ(d.log.Take(), (std::vector<std::string>{"left"}));
  d.service->Disconnect();
  EXPECT_FALSE(d.service->offlineMode());
  // Offline mode has ended, so connecting now needs a network. The failure arrives as an event,
  // after the one for the disconnect.
  d.service->Connect("0.1");
  d.host.RunFrame();  // events are pumped at the start of a frame
  EXPECT_EQ(d.log.Take(), (std::vector<std::string>{"disconnected", "failedToConnect:no network"}));
}

TEST(OfflineRoomService, ParametersOfTheWrongTypeNeverReachTheHandler) {
  Device d(nullptr);
  d.service->SetOfflineMode(true);
  d.service->CreateRoom("", {}, {});
  NetworkView* v = d.Spawn();
  // One call with the wrong type, one with a parameter too many and one to an unknown method.
  // Offline calls arrive at once, so the empty list is not for want of a pump.
  v->RPC("Say", RpcTarget::AllViaServer, {int32_t{5}});
  v->RPC("Say", RpcTarget::AllViaServer, {std::string("a"), std::string("b")});
  v->RPC("Unknown", RpcTarget::AllViaServer);
  EXPECT_TRUE(d.heard.empty());
}

class RoomRelayTest : public ::testing::Test {
 protected:
  // The order of devices is fixed, so a run can be repeated exactly.
  void PumpAll() {
    for (Device* d : {&a, &b, &c}) d->service->Pump();
  }
  void ConnectAll() {
    for (Device* d : {&a, &b, &c}) d->service->Connect("0.1");
    PumpAll();
  }
  // Declared before the devices, because their services refer to it: it is built first and
  // destroyed last.
  RoomRelay relay;
  Device a{&relay}, b{&relay}, c{&relay};
};

TEST_F(RoomRelayTest, ViewsHaveOneIdEverywhereAndCallsKeepOneOrderForAll) {
  ConnectAll();
  a.service->CreateRoom("", PublicRoom(100), kLobby);
  PumpAll();
  // The room was created with C0 at 100, inside the range from 90 to 110.
  b.service->JoinRandomRoom(2, kLobby, "C0 >= 90 AND C0 <= 110 AND C1 = 7");
  PumpAll();
  // Actor numbers follow the order of joining, so the creator is 1 and the second device 2. The
  // creator is told of the newcomer, while the newcomer just sees its own join.
  EXPECT_EQ(a.log.Take(), (std::vector<std::string>{"master", "created", "joined", "entered:2"}));
  EXPECT_EQ(b.log.Take(), (std::vector<std::string>{"master", "joined"}));
  EXPECT_TRUE(a.service->isMasterClient());
  EXPECT_FALSE(b.service->isMasterClient());
  EXPECT_EQ(b.service->masterClientActorNumber(), 1);

  NetworkView* mineA = a.Spawn();
  NetworkView* mineB = b.Spawn();
  PumpAll();
  ASSERT_EQ(a.Views().size(), 2u);
  ASSERT_EQ(b.Views().size(), 2u);
  for (Device* d : {&a, &b})
    for (NetworkView* v : d->Views()) {
      // The room holds two views, so an id that is not the first device's must belong to the
      // second. Both devices have to agree on the owner, and isMine is true only on the owner's
      // device.
      int owner = v->viewID() == mineA->viewID() ? 1 : 2;
      EXPECT_EQ(v->ownerActorNumber(), owner);
      EXPECT_EQ(v->isMine(), owner == d->service->localActorNumber());
    }

  // Interleaved calls via the server reach both devices, the senders too, in one order.
  std::string idA = std::to_string(mineA->viewID()), idB = std::to_string(mineB->viewID());
  mineA->RPC("Say", RpcTarget::AllViaServer, {std::string("1")});
  mineB->RPC("Say", RpcTarget::AllViaServer, {std::string("2")});
  mineA->RPC("Say", RpcTarget::AllViaServer, {std::string("3")});
  EXPECT_TRUE(a.heard.empty());  // nothing before the pump, not even the sender's own call
  PumpAll();
  std::vector<std::string> order{idA + "/1/1", idB + "/2/2", idA + "/1/3"};
  EXPECT_EQ(a.heard, order);
  EXPECT_EQ(b.heard, order);
}

TEST_F(RoomRelayTest, AHeldDeviceFallsBehindAndCatchesUpInOrder) {
  ConnectAll();
  // The first device creates the room with this call, and the second joins it with the same one.
  a.service->JoinOrCreateRoom("secret7", RoomOptions{2, false, {}, {}}, {});
  PumpAll();
  b.service->JoinOrCreateRoom("secret7", RoomOptions{2, false, {}, {}}, {});
  PumpAll();
  NetworkView* view = a.Spawn();
  PumpAll();
  a.heard.clear();
  // The cast holds because a Device built with a relay has a RelayRoomClient as its service. From
  // here on, messages for this device pile up in the relay.
  relay.SetHeld(static_cast<RelayRoomClient&>(*b.service), true);
  view->RPC("Say", RpcTarget::AllViaServer, {std::string("x")});
  view->RPC("Say", RpcTarget::Others, {std::string("y")});
  view->RPC("Say", RpcTarget::MasterClient, {std::string("z")});
  PumpAll();
  std::string id = std::to_string(view->viewID());
  // The sender gets the call to all and, being master, the call to the master, but not the one
  // meant for the others.
  EXPECT_EQ(a.heard, (std::vector<std::string>{id + "/1/x", id + "/1/z"}));
  EXPECT_TRUE(b.heard.empty());
  // "x" and "y" are waiting; "z" went to the master alone.
  EXPECT_EQ(relay.Waiting(static_cast<RelayRoomClient&>(*b.service)), 2);
  // Lets one message through, the oldest, while the device stays held.
  relay.Release(static_cast<RelayRoomClient&>(*b.service), 1);
  PumpAll();
  EXPECT_EQ(b.heard, (std::vector<std::string>{id + "/1/x"}));
  relay.SetHeld(static_cast<RelayRoomClient&>(*b.service), false);
  PumpAll();
  EXPECT_EQ(b.heard, (std::vector<std::string>{id + "/1/x", id + "/1/y"}));

  // A third device finds the password room full.
  c.service->JoinOrCreateRoom("secret7", {}, {});
  PumpAll();
  EXPECT_EQ(c.log.Take(), (std::vector<std::string>{"master", "joinFailed:room secret7 is full"}));
}

TEST_F(RoomRelayTest, RandomJoinFillsTheOldestListedRoomThatMeetsTheFilter) {
  ConnectAll();
  a.service->CreateRoom("old", PublicRoom(120), kLobby);
  PumpAll();
  b.service->CreateRoom("young", PublicRoom(120), kLobby);
  PumpAll();
  // Two rooms with one player each; the third device is connected but in no room, so it is the one
  // counted on the master.
  EXPECT_EQ(c.service->countOfRooms(), 2);
  EXPECT_EQ(c.service->countOfPlayersInRooms(), 2);
  EXPECT_EQ(c.service->countOfPlayersOnMaster(), 1);

  // Both rooms have C0 at 120, so a lower bound of 131 matches neither.
  c.service->JoinRandomRoom(2, kLobby, "C0 >= 131 AND C1 = 7");
  PumpAll();
  // Hiding the older room takes it out of random joining. Its C0 of 120 would otherwise meet the
  // next filter as well.
  a.service->SetRoomVisible(false);
  c.service->JoinRandomRoom(2, kLobby, "C0 >= 110 AND C0 <= 130 AND C1 = 7");
  PumpAll();
  EXPECT_EQ(c.log.Take(), (std::vector<std::string>{"master", "randomFailed:no match found", "joined"}));
  EXPECT_EQ(c.service->roomName(), "young");
  EXPECT_EQ(c.service->roomPlayerCount(), 2);
}

TEST_F(RoomRelayTest, LeavingMovesTheMasterAndRemovesTheLeaversObjects) {
  ConnectAll();
  a.service->CreateRoom("r", RoomOptions{3, true, {}, {}}, {});
  PumpAll();
  b.service->JoinRoom("r");
  PumpAll();
  c.service->JoinRoom("r");
  PumpAll();
  a.Spawn();
  b.Spawn();
  PumpAll();
  // The results are dropped on purpose, to clear the joining events before the part under test.
  a.log.Take();
  b.log.Take();
  c.log.Take();

  a.service->LeaveRoom();
  PumpAll();
  // Leaving returns the device to the master server, hence the second event. Those who stay hear
  // first that the player left and then who the new master is.
  EXPECT_EQ(a.log.Take(), (std::vector<std::string>{"left", "master"}));
  EXPECT_EQ(b.log.Take(), (std::vector<std::string>{"playerLeft:1", "masterSwitched:2"}));
  EXPECT_TRUE(b.service->isMasterClient());
  b.host.RunFrame();
  c.host.RunFrame();
  // The leaver's object is gone on both remaining devices, and the one spawned by the second
  // device is still there.
  EXPECT_EQ(b.Views().size(), 1u);
  EXPECT_EQ(c.Views().size(), 1u);

  // A lost connection reports its cause and then the disconnect, with no "left" event. For the
  // last device it works like a departure: it becomes master and the dropped device's object
  // disappears.
  relay.DropConnection(static_cast<RelayRoomClient&>(*b.service), "timeout");
  PumpAll();
  c.host.RunFrame();
  EXPECT_EQ(b.log.Take(), (std::vector<std::string>{"connectionFail:timeout", "disconnected"}));
  EXPECT_EQ(b.service->state(), ClientState::Disconnected);
  EXPECT_TRUE(c.service->isMasterClient());
  EXPECT_TRUE(c.Views().empty());
}

TEST(RoomFilter, ParsesComparisonsJoinedByAnd) {
  RoomProperties props{{"C0", 120}, {"C1", 7}};
  struct Case {
    const char* filter;
    bool parses;
    bool matches;
  };
  // With C0 at 120 and C1 at 7, the range from -7 to 13 parses but does not match, and "C0 > 120"
  // fails because the comparison is strict. Spaces are optional and "and" may be lower case. An
  // empty filter accepts any room. OR, a missing value and trailing text are parse errors.
  for (const Case& c : {Case{"C0 >= 110 AND C0 <= 130 AND C1 = 7", true, true},
                        Case{"C0 >= -7 AND C0 <= 13 AND C1 = 7", true, false},
                        Case{"C0>=120 and C1<>8", true, true},
                        Case{"C0 > 120", true, false},
                        Case{"C2 = 0", true, false},  // a missing property fails
                        Case{"", true, true},
                        Case{"C0 >= 110 OR C1 = 7", false, false},
                        Case{"C0 >= ", false, false},
                        Case{"C0 = 1; DROP", false, false}}) {
    auto filter = RoomFilter::Parse(c.filter);
    EXPECT_EQ(filter.has_value(), c.parses) << c.filter;
    // A filter that does not parse gives no object to ask, so the matches column has no effect in
    // those rows.
    if (filter) {
      EXPECT_EQ(filter->Matches(props), c.matches) << c.filter;
    }
  }
}

}  // namespace
