/*
 * Runs the input road between two devices in one process: this one has the real engine and network
 * players, while the other is a script that records the calls it hears. A shared RoomRelay joins
 * the two clients, and both runtimes have to be stepped for calls to travel and be answered. A
 * test first calls Meet, then sends the other side's ready call through peerView, and only then
 * exchanges inputs, resends and sync notices. Results are read from this device's replay log, its
 * log lines and the calls the script heard.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/GameRandom.h"
#include "engine/ReadyMessage.h"
#include "engine/ReplayLog.h"
#include "engine/SubtractiveRandom.h"
#include "platform/network/RelayRoomClient.h"
#include "platform/network/RemoteCallReceiver.h"
#include "platform/network/RoomRelay.h"
#include "tests/engine/InputRoadFixture.h"

using namespace korvath;
using namespace korvath::testing;

namespace {

using T = RemoteCallType;

// The other device, played by the test: its network objects only note the calls they receive.
struct PeerScript : Component, RemoteCallReceiver {
  // Points at the one list of the PeerDevice, so calls to its different network objects end up
  // together in order of arrival.
  std::vector<RemoteCall>* heard;
  explicit PeerScript(std::vector<RemoteCall>* h) : heard(h) {
    // The trailing auto... lets one lambda fit each signature below. The decoded arguments are
    // ignored, since the stored call keeps them along with its method and viewID.
    auto note = [this](const RemoteCall& call, auto...) { heard->push_back(call); };
    OnRemoteCall<int16_t, int16_t, int32_t, int32_t, int32_t>("RpcClientReceiveData", note);
    OnRemoteCall<int32_t>("RpcServerReceiveAndCheckClientLogCount", note);
    OnRemoteCall<>("RpcClientReceiveNoticeOfBeingInSync", note);
    OnRemoteCall<bool>("RpcServerReceiveInfoAboutRemoteClient", note);
    OnRemoteCall<std::string, std::string, std::vector<std::string>, std::string, std::vector<std::string>, int32_t,
                 std::string, std::string>("RpcClientReceiveAllPlayersReady", note);
  }
};

// Built before the fixture's own runtime, so that the runtime of this device stays the current one.
struct PeerDevice {
  // Declared in this order because the client is built from the runtime and the relay, and must be
  // destroyed before them.
  HeadlessHost peerHost;
  RoomRelay relay;
  std::vector<RemoteCall> heard;
  std::unique_ptr<RelayRoomClient> peer;
  PeerDevice() {
    // The name matches the one this device instantiates, so the other device's copy of this
    // device's network player is a PeerScript too.
    peerHost.runtime().RegisterTemplate("NetworkPlayer", [this](SceneObject& root) {
      root.AddComponent<NetworkView>();
      root.AddComponent<PeerScript>(&heard);
    });
    peer = std::make_unique<RelayRoomClient>(peerHost.runtime(), relay);
  }
};

// Packs the arguments of RpcClientReceiveData in the widths the receiver registers: two int16_t,
// then three int32_t. They are type, direction (-1 for none), int value, replay id (-1 for a new
// input) and the sender's log count. Input(T::TYPE_SWIPE, 2, 0, -1, 2) is thus a new DOWN swipe
// sent when two entries were logged.
RoomValues Input(T t, int d, int iv, int replayID, int count) {
  return {static_cast<int16_t>(t), static_cast<int16_t>(d), int32_t{iv}, int32_t{replayID}, int32_t{count}};
}

// A ready call from Bob without cards or rival, so the tests vary only the fields that matter
// here: who is named as net player 0, the user id and the level.
RoomValues Ready(const std::string& netPlayer0, const std::string& userID, int level = 2) {
  return ReadyMessage{netPlayer0, "Bob", {}, "", {}, level, userID, "1767225600_42_r"}.ToValues();
}

// PeerDevice has to stay the first base, because bases are constructed in the order they are
// listed.
class OnlineRoadTest : public PeerDevice, public InputRoadFixture {
 protected:
  void SetUp() override {
    InputRoadFixture::SetUp();
    local = std::make_unique<RelayRoomClient>(rt, relay);
  }
  // The client goes first, while the log callback is still registered and the runtime it was built
  // on is alive.
  void TearDown() override {
    local.reset();
    InputRoadFixture::TearDown();
  }

  void Frames(int n = 1) {
    for (int i = 0; i < n; ++i) {
      host.RunFrame();
      peerHost.RunFrame();
    }
  }

  // Both devices enter one room, the first to enter being its master, and make their network
  // players; then this device sends its ready call.
  void Meet(bool localIsMaster) {
    // The casts give both branches the same pointer type, which the conditional operator needs for
    // two different classes of pointer.
    OfflineRoomService* first = localIsMaster ? static_cast<OfflineRoomService*>(local.get()) : peer.get();
    OfflineRoomService* second = localIsMaster ? static_cast<OfflineRoomService*>(peer.get()) : local.get();
    local->Connect("0.1");
    peer->Connect("0.1");
    Frames();
    // Connecting, creating and joining are each followed by a step of both devices, so that one
    // request is dealt with before the next builds on it.
    first->CreateRoom("r", RoomOptions{2, false, {}, {}}, {});
    Frames();
    second->JoinRoom("r");
    Frames();
    local->Instantiate("NetworkPlayer", {}, 0);
    // The other device's own view. Calls sent on it speak for Bob's seat, whereas calls sent on
    // mineOnPeer() name this device's seat.
    peerView = peer->Instantiate("NetworkPlayer", {}, 0)->GetComponent<NetworkView>();
    Frames(2);
  }

  // Entries can be null and are skipped; the result is null until this device has made its network
  // player.
  NetworkPlayer* mine() const {
    for (auto& np : NetworkPlayer::networkPlayers.get())
      if (np && np->isLocalPlayer()) return np.Get();
    return nullptr;
  }
  NetworkPlayer* theirs() const {
    for (auto& np : NetworkPlayer::networkPlayers.get())
      if (np && !np->isLocalPlayer()) return np.Get();
    return nullptr;
  }
  // The copy of this device's network player on the other device.
  NetworkView* mineOnPeer() {
    // Each device makes one network player in Meet, so the first view the other device does not
    // own is the copy of this one's.
    for (NetworkView* v : peerHost.runtime().root().GetComponentsInChildren<NetworkView>())
      if (!v->isMine()) return v;
    return nullptr;
  }
  std::vector<RemoteCall> Heard(const std::string& method) const {
    std::vector<RemoteCall> calls;
    for (const RemoteCall& c : heard)
      if (c.method == method) calls.push_back(c);
    return calls;
  }
  // Gives the log count this device sent with its latest request, or -1 if it has not asked yet,
  // which cannot be confused with a request from 0.
  int LastCountRequest() const {
    auto requests = Heard("RpcServerReceiveAndCheckClientLogCount");
    return requests.empty() ? -1 : std::get<int32_t>(requests.back().args[0]);
  }

  std::unique_ptr<RelayRoomClient> local;
  NetworkView* peerView = nullptr;
};

// Follows a non-master through the start. Ready names no net player 0, so the master's user, bob,
// takes that place; the bottom seat then comes first in the order and the game id ends in
// _Bob_Alice. The log stays empty until the master resends its entries.
TEST_F(OnlineRoadTest, TheDeviceThatIsNotTheMasterCatchesUpWithTheStart) {
  menu->user.completedSoloGames = 20;  // a late user, against a new one
  Meet(false);
  ASSERT_EQ(Heard("RpcClientReceiveAllPlayersReady").size(), 1u);
  EXPECT_EQ(Heard("RpcClientReceiveAllPlayersReady")[0].viewID, mineOnPeer()->viewID());
  // Argument 5 is the experience level: 20 completed solo games give level 3.
  EXPECT_EQ(Heard("RpcClientReceiveAllPlayersReady")[0].args[5], RoomValue{int32_t{3}});
  peerView->RPC("RpcClientReceiveAllPlayersReady", RpcTarget::Others, Ready("", "bob", 0));
  Frames();
  EXPECT_EQ(engine->_timePerTurn, 45);  // the turn time follows the opponent's experience
  EXPECT_EQ(NetworkPlayer::userIDOfNetPlayer0, "bob");
  EXPECT_THAT(engine->orderedPlayers(), ::testing::ElementsAre(bottom(), top()));
  EXPECT_EQ(engine->gameID, "1767225600_42_r_Bob_Alice");
  EXPECT_TRUE(replayLog().log.empty());  // no seed of its own
  EXPECT_EQ(Heard("RpcServerReceiveInfoAboutRemoteClient").size(), 1u);
  EXPECT_EQ(LastCountRequest(), 0);

  // The master's log: the seed and the start, both inputs of its own seat, resent one at a time.
  const int32_t seed = 12345;
  // Sends one entry as the master would: its index as the replay id, and 2 as the master's count.
  // Stepping after each one lets the test see the next request before another entry arrives.
  auto resend = [&](T t, int iv, int index) {
    peerView->RPC("RpcClientReceiveData", RpcTarget::Others, Input(t, -1, iv, index, 2));
    Frames();
  };
  resend(T::TYPE_SEED, seed, 0);
  // One of two entries is held now, so the catch-up goes on and the next request asks from 1. The
  // start entry below makes it two, which clears both flags.
  EXPECT_TRUE(AnimationManager::CATCHING_UP);
  EXPECT_TRUE(engine->catchingUpToServer);
  EXPECT_EQ(LastCountRequest(), 1);
  // The first draw equals that of a fresh generator with the same seed, so the resent seed was
  // applied and nothing has drawn from it yet.
  EXPECT_EQ(GameRandom::Range(0, 1000000, true), SubtractiveRandom(seed).Range(0, 1000000));
  resend(T::TYPE_START_GAME, 0, 1);
  EXPECT_FALSE(AnimationManager::CATCHING_UP);
  EXPECT_FALSE(engine->catchingUpToServer);
  EXPECT_EQ(engine->currentRound, 0);  // the match and its first round have started
  EXPECT_EQ(LastCountRequest(), 2);
  ASSERT_EQ(LoggedTypes(), (std::vector<T>{T::TYPE_SEED, T::TYPE_START_GAME}));
  EXPECT_EQ(replayLog().log[0].pnid, 0);

  // The notice comes from the master but on the network player of the device that asked, and it
  // must not be refused for that.
  mineOnPeer()->RPC("RpcClientReceiveNoticeOfBeingInSync", RpcTarget::AllViaServer);
  Frames();
  EXPECT_EQ(Count("refused"), 0);
}

// The master answers overlapping requests with the same entry twice, resends an entry that also
// came from the server, and its new input may overtake the resends: the other device holds every
// entry once, in the master's order, and asks from each count only once.
TEST_F(OnlineRoadTest, TheOtherDeviceHoldsEachOfTheMastersEntriesOnceInItsOrder) {
  Meet(false);
  peerView->RPC("RpcClientReceiveAllPlayersReady", RpcTarget::Others, Ready("", "bob"));
  Frames();
  ASSERT_EQ(LastCountRequest(), 0);
  EXPECT_TRUE(engine->inputBlocked());  // until the master says the logs are in sync
  auto send = [&](T t, int d, int iv, int replayID, int count) {
    peerView->RPC("RpcClientReceiveData", RpcTarget::Others, Input(t, d, iv, replayID, count));
    Frames();
  };
  const int swipe = static_cast<int>(Direction::LEFT);
  // Fills index 0, so the next request asks from 1.
  send(T::TYPE_SEED, -1, 777, 0, 3);
  // A count of 2 places this swipe at index 2, while index 1 is still missing. The held count
  // stays at 1 below, so the swipe does not take the place of the start entry.
  send(T::TYPE_SWIPE, swipe, 0, -1, 2);  // the master's new input, sent at its count 2
  send(T::TYPE_SEED, -1, 777, 0, 3);     // the answer to a second request from 0
  EXPECT_EQ(replayLog().HeldCount(), 1);
  send(T::TYPE_START_GAME, -1, 0, 1, 3);
  send(T::TYPE_SWIPE, swipe, 0, 2, 3);  // resent after it came from the server
  EXPECT_EQ(replayLog().HeldCount(), 3);
  // Recorded entries come before queued ones, so joining the lists gives the whole order whether
  // or not the swipe has been applied yet.
  std::vector<T> held = LoggedTypes();
  for (const auto& entry : replayLog().pendingLog) held.push_back(entry.d.t);
  EXPECT_EQ(held, (std::vector<T>{T::TYPE_SEED, T::TYPE_START_GAME, T::TYPE_SWIPE}));
  std::vector<int> asked;
  for (const RemoteCall& call : Heard("RpcServerReceiveAndCheckClientLogCount"))
    asked.push_back(std::get<int32_t>(call.args[0]));
  // The repeated seed leads to no second request from 1, and the swipe that came early leads to
  // none from a count not yet reached.
  EXPECT_EQ(asked, (std::vector<int>{0, 1, 2, 3}));

  mineOnPeer()->RPC("RpcClientReceiveNoticeOfBeingInSync", RpcTarget::AllViaServer);
  Frames();
  EXPECT_FALSE(replayLog().awaitingCatchUp);
  EXPECT_EQ(replayLog().HeldCount(), 3);
  // The swipe may be recorded already or still be last in the queue; both are accepted, as long as
  // it has its id and seat.
  const ReplayLog::LogEntry& swiped = replayLog().Count() == 3 ? replayLog().log[2] : replayLog().pendingLog.back();
  // The id is its index in the master's order, though it was first sent with -1.
  EXPECT_EQ(swiped.id, 2);
  EXPECT_EQ(swiped.pnid, theirs()->GetPlayer()->netID());
  EXPECT_EQ(Count("refused"), 0);
}

// The mirror of the catch-up test: the master puts its own user first, uses its own game id
// prefix, and draws the seed once Bob's ready call is in. It then answers requests one entry at a
// time.
TEST_F(OnlineRoadTest, TheMasterRecordsTheStartAndResendsItEntryByEntry) {
  Meet(true);
  peerView->RPC("RpcClientReceiveAllPlayersReady", RpcTarget::Others, Ready("", "bob"));
  Frames();
  EXPECT_EQ(NetworkPlayer::userIDOfNetPlayer0, "alice");
  EXPECT_THAT(engine->orderedPlayers(), ::testing::ElementsAre(top(), bottom()));
  EXPECT_EQ(engine->gameID, NetworkPlayer::localGameIDPrefix.get() + "_Alice_Bob");
  EXPECT_TRUE(NetworkPlayer::localGameIDPrefix.get().ends_with("_r"));
  ASSERT_EQ(LoggedTypes(), (std::vector<T>{T::TYPE_SEED, T::TYPE_START_GAME}));
  Frames();
  EXPECT_EQ(Count("Server says Client In Sync"), 1);  // its own request
  EXPECT_TRUE(Heard("RpcServerReceiveInfoAboutRemoteClient").empty());

  // The master draws the seed itself, so the expected value has to be read back from its log.
  int32_t seed = replayLog().log[0].d.iv;
  std::vector<RoomValues> expected{Input(T::TYPE_SEED, -1, seed, 0, 2), Input(T::TYPE_START_GAME, -1, 0, 1, 2)};
  // A request with count n asks for the entry at index n, so 0 brings the seed and 1 the start,
  // each as a single call.
  for (int count : {0, 1}) {
    heard.clear();
    peerView->RPC("RpcServerReceiveAndCheckClientLogCount", RpcTarget::MasterClient, {int32_t{count}});
    Frames();
    auto resent = Heard("RpcClientReceiveData");
    ASSERT_EQ(resent.size(), 1u);
    EXPECT_EQ(resent[0].viewID, mineOnPeer()->viewID());
    EXPECT_EQ(resent[0].args, expected[count]);
  }
  heard.clear();
  // A count of 2 equals the master's log length, so nothing is missing and a notice on the asking
  // view replaces the data.
  peerView->RPC("RpcServerReceiveAndCheckClientLogCount", RpcTarget::MasterClient, {int32_t{2}});
  Frames();
  ASSERT_EQ(Heard("RpcClientReceiveNoticeOfBeingInSync").size(), 1u);
  EXPECT_EQ(Heard("RpcClientReceiveNoticeOfBeingInSync")[0].viewID, peerView->viewID());
  // This line comes from the request with count 1; clearing heard does not clear the log lines.
  EXPECT_EQ(Count("client at 1 catching up to 2"), 1);
}

TEST_F(OnlineRoadTest, ForgedCallsAreRefusedAndTheMatchGoesOn) {
  Meet(true);
  peerView->RPC("RpcClientReceiveAllPlayersReady", RpcTarget::Others, Ready("", "bob"));
  Frames();
  // With input open, a forged swipe that got through would be applied at once and show in the
  // seat's swipes.
  engine->AcceptInput();
  struct Forgery {
    const char* what;
    bool onMine;  // sent on this device's network player instead of the sender's own
    RoomValues args;
  };
  // Each case breaks one rule: the seat, who may send a seed, who may resend by replay id, the
  // range of direction and type, and the number of arguments.
  for (const Forgery& f : {Forgery{"on another's seat", true, Input(T::TYPE_SWIPE, 0, 0, -1, 2)},
                           Forgery{"a seed from the other device", false, Input(T::TYPE_SEED, -1, 7, -1, 2)},
                           Forgery{"a resent entry from the other device", false, Input(T::TYPE_SWIPE, 0, 0, 2, 2)},
                           Forgery{"a direction out of range", false, Input(T::TYPE_SWIPE, 11, 0, -1, 2)},
                           Forgery{"a type out of range", false, Input(static_cast<T>(4), 0, 0, -1, 2)},
                           Forgery{"parameters of the wrong kind", false, {int32_t{0}, int32_t{0}}}}) {
    SCOPED_TRACE(f.what);
    (f.onMine ? mineOnPeer() : peerView)->RPC("RpcClientReceiveData", RpcTarget::AllViaServer, f.args);
    Frames();
    // Only the seed and the start remain after each attempt.
    EXPECT_EQ(replayLog().Count(), 2);
  }
  // Six calls give five such lines, so one of them is turned away without this message.
  EXPECT_EQ(Count("refused RpcClientReceiveData"), 5);
  // A negative count is refused, and so is a request made on this device's seat by the other one.
  peerView->RPC("RpcServerReceiveAndCheckClientLogCount", RpcTarget::MasterClient, {int32_t{-1}});
  mineOnPeer()->RPC("RpcServerReceiveAndCheckClientLogCount", RpcTarget::MasterClient, {int32_t{0}});
  Frames();
  EXPECT_EQ(Count("refused RpcServerReceiveAndCheckClientLogCount"), 2);
  EXPECT_TRUE(top()->swipes.empty() && bottom()->swipes.empty());

  // A valid swipe sent the same way still works after all the refusals: direction 2 is applied as
  // DOWN and the log grows from 2 to 3.
  peerView->RPC("RpcClientReceiveData", RpcTarget::AllViaServer, Input(T::TYPE_SWIPE, 2, 0, -1, 2));
  Frames();
  EXPECT_EQ(bottom()->swipes, (std::vector<Direction>{Direction::DOWN}));
  EXPECT_EQ(replayLog().Count(), 3);
}

TEST_F(OnlineRoadTest, AReadyCallWithABadPayloadIsRefused) {
  Meet(false);
  // Net player 0 must be one of the two users, alice or bob, so a third name is refused.
  peerView->RPC("RpcClientReceiveAllPlayersReady", RpcTarget::Others, Ready("mallory", "bob"));
  mineOnPeer()->RPC("RpcClientReceiveAllPlayersReady", RpcTarget::Others, Ready("", "bob"));
  Frames();
  EXPECT_FALSE(NetworkPlayer::twoPlayersOnOtherClient);
  EXPECT_EQ(Count("refused RpcClientReceiveAllPlayersReady"), 2);  // a bad net player 0, and a call on this seat
  // Naming the sender is allowed. The start is logged once, so the refused calls neither counted
  // as ready nor kept the good one out.
  peerView->RPC("RpcClientReceiveAllPlayersReady", RpcTarget::Others, Ready("bob", "bob"));
  Frames();
  EXPECT_EQ(Count("ALL PLAYERS READY"), 1);
}

// Online, a sent input stays in _currentSendData until the server returns it. A second one sent
// meanwhile is ignored rather than queued, and only a seat of this device may send.
TEST_F(OnlineRoadTest, OwnInputsWaitForTheServer) {
  Meet(true);
  peerView->RPC("RpcClientReceiveAllPlayersReady", RpcTarget::Others, Ready("", "bob"));
  Frames();
  engine->AcceptInput();
  mine()->SendData(Swipe(Direction::UP), false);
  mine()->SendData(Swipe(Direction::DOWN), false);
  EXPECT_EQ(Count("already have a sent data, ignoring extra"), 1);
  EXPECT_TRUE(top()->swipes.empty());  // not before the server returns it
  EXPECT_EQ(mine()->_currentSendData, Swipe(Direction::UP));
  theirs()->SendData(Swipe(Direction::LEFT), false);
  EXPECT_EQ(Count("cannot SendData for remote player"), 1);
  Frames();
  EXPECT_EQ(top()->swipes, (std::vector<Direction>{Direction::UP}));
  EXPECT_FALSE(mine()->_currentSendData);
  auto relayed = Heard("RpcClientReceiveData");
  ASSERT_EQ(relayed.size(), 1u);
  // The relayed call holds UP as direction 0, the -1 of a new input, and count 2 for the seed and
  // the start.
  EXPECT_EQ(relayed[0].args, Input(T::TYPE_SWIPE, 0, 0, -1, 2));
}

TEST_F(OnlineRoadTest, AHeartbeatThatDoesNotComeBackDisconnects) {
  Meet(true);
  mine()->SendSelfHearbeat();
  EXPECT_TRUE(mine()->_waitingForSelfHeartbeat);
  Frames();
  EXPECT_FALSE(mine()->_waitingForSelfHeartbeat);
  // Holds back the relay's traffic for this client, so a later heartbeat cannot return as the one
  // above did.
  relay.SetHeld(*local, true);
  // Only this device is run here. After the first span a heartbeat is out and unanswered; by the
  // end of the second the client has disconnected itself.
  host.RunSeconds(5.1);
  EXPECT_TRUE(mine()->_waitingForSelfHeartbeat);
  host.RunSeconds(5.1);
  EXPECT_EQ(local->state(), ClientState::Disconnected);
}

}  // namespace
