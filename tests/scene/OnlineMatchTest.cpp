#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ReadyMessage.h"
#include "metagame/RivalCard.h"
#include "metagame/RivalFace.h"
#include "platform/ui/Image.h"
#include "opponents/EmoteUI.h"
#include "opponents/EmoticonManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/network/NetworkView.h"
#include "platform/network/RelayRoomClient.h"
#include "platform/network/RemoteCallReceiver.h"
#include "platform/network/RoomRelay.h"
#include "tests/scene/MatchSceneFixture.h"

using namespace korvath;
using namespace korvath::scenetest;

namespace {

using T = RemoteCallType;

// The other device of an online match, played by the test: its network objects note the calls
// they receive, and the test sends what that device would.
struct PeerScript : Component, RemoteCallReceiver {
  std::vector<RemoteCall>* heard;
  explicit PeerScript(std::vector<RemoteCall>* h) : heard(h) {
    auto note = [this](const RemoteCall& call, auto...) { heard->push_back(call); };
    OnRemoteCall<int16_t, int16_t, int32_t, int32_t, int32_t>("RpcClientReceiveData", note);
    OnRemoteCall<int32_t>("RpcServerReceiveAndCheckClientLogCount", note);
    OnRemoteCall<>("RpcClientReceiveNoticeOfBeingInSync", note);
    OnRemoteCall<std::string, std::string, std::vector<std::string>, std::string, std::vector<std::string>, int32_t,
                 std::string, std::string>("RpcClientReceiveAllPlayersReady", note);
  }
};

// Built before the fixture's runtime, so that this device's runtime stays the current one.
struct PeerDevice {
  HeadlessHost peerHost;
  RoomRelay relay;
  std::vector<RemoteCall> heard;
  std::unique_ptr<RelayRoomClient> peer;
  PeerDevice() {
    peerHost.runtime().RegisterTemplate("NetworkPlayer", [this](SceneObject& root) {
      root.AddComponent<NetworkView>();
      root.AddComponent<PeerScript>(&heard);
    });
    peer = std::make_unique<RelayRoomClient>(peerHost.runtime(), relay);
  }
};

RoomValues Input(T t, Direction d, int replayID, int count) {
  return {static_cast<int16_t>(t), static_cast<int16_t>(d), int32_t{0}, int32_t{replayID}, int32_t{count}};
}

// This device is the room's master and plays the match scene; the other device is scripted.
class OnlineMatchTest : public PeerDevice, public MatchSceneFixture {
 protected:
  void SetUp() override {
    menu->user.SetUnlockedCardsWithoutSavingLocally({"archers", "knight"});  // and no rival selected yet
    local = std::make_unique<RelayRoomClient>(rt, relay);
    local->Connect("0.1");
    peer->Connect("0.1");
    Frames();
    local->CreateRoom("r", RoomOptions{2, false, {}, {}}, {});
    Frames();
    peer->JoinRoom("r");
    Frames();
    local->Instantiate("NetworkPlayer", {}, 0);
    peerView = peer->Instantiate("NetworkPlayer", {}, 0)->GetComponent<NetworkView>();
    Frames(2);
    ReadyMessage bob{"", "Bob", {}, "soraya", {}, 2, "bob", "1767225600_42_r"};  // an epic rival
    peerView->RPC("RpcClientReceiveAllPlayersReady", RpcTarget::Others, bob.ToValues());
    // The match starts on this device; wait until its first drafting turn takes input.
    for (int frame = 0; frame < 400 && !(engine->state == StateEnum::STATE_PLACING && !engine->inputBlocked());
         ++frame)
      Frames();
    ASSERT_EQ(engine->state, StateEnum::STATE_PLACING);
    for (const RemoteCall& call : heard)
      if (call.method == "RpcClientReceiveAllPlayersReady") readyCall = call.args;
    heard.clear();
  }
  void TearDown() override { local.reset(); }

  void Frames(int n = 1) {
    for (int i = 0; i < n; ++i) {
      host.RunSeconds(0.25);
      peerHost.RunFrame();
    }
  }

  NetworkPlayer* mine() const { return top()->networkPlayer.Get(); }
  // The inputs this device sent on its own seat, as the other device heard them.
  std::vector<T> SentTypes() const {
    std::vector<T> types;
    for (const RemoteCall& call : heard)
      if (call.method == "RpcClientReceiveData" && call.viewID == mine()->roomPlayerID())
        types.push_back(static_cast<T>(std::get<int16_t>(call.args[0])));
    return types;
  }

  std::unique_ptr<RelayRoomClient> local;
  NetworkView* peerView = nullptr;
  RoomValues readyCall;  // what this device told the other one
};

TEST_F(OnlineMatchTest, BothSidesAreSetUpAndThisDevicesReadyCallPassesThePeersCheck) {
  const std::string firstRival = data->rivals.front().rivalID;
  EXPECT_EQ(menu->user.rivalID(), firstRival);  // chosen and stored for the profile
  EXPECT_EQ(top()->unlockedCards, (std::vector<std::string>{"archers", "knight"}));
  EXPECT_EQ(top()->rivalID, firstRival);
  EXPECT_EQ(top()->playerName(), "Alice");
  EXPECT_EQ(bottom()->playerName(), "Bob");
  EXPECT_EQ(bottom()->rivalID, "soraya");
  // The other side's portraits show its rival: the large card, the small one's tooltip, and the
  // epic frame.
  for (Player* player : {top(), bottom()}) {
    RivalCard* large = player->rivalFaceLargeParent->GetComponentInChildren<RivalCard>(true);
    EXPECT_EQ(large->GetRivalID(), player->rivalID);
    EXPECT_EQ(large->titleText->text, data->GetRivalByID(player->rivalID)->rivalName);
    EXPECT_EQ(player->rivalFaceImage->GetComponent<RivalFace>()->rivalID, player->rivalID);
  }
  EXPECT_EQ(bottom()->rivalFaceBGImage->sprite, "rivalCardBorderEpic");
  EXPECT_EQ(bottom()->rivalFaceLargeParent->GetComponentInChildren<RivalCard>(true)->bgImage->sprite, "rivalCardFrameEpic");
  EXPECT_EQ(engine->_timePerTurn, 45);  // this profile has played no game yet

  // The other device checks the call with the same tables.
  ASSERT_EQ(readyCall.size(), 8u);
  ReadyMessage sent{std::get<std::string>(readyCall[0]),
                    std::get<std::string>(readyCall[1]),
                    std::get<std::vector<std::string>>(readyCall[2]),
                    std::get<std::string>(readyCall[3]),
                    std::get<std::vector<std::string>>(readyCall[4]),
                    std::get<int32_t>(readyCall[5]),
                    std::get<std::string>(readyCall[6]),
                    std::get<std::string>(readyCall[7])};
  EXPECT_EQ(sent.CheckAndClean("bob"), "");
  EXPECT_EQ(sent.unlockedCards, top()->unlockedCards);
  EXPECT_EQ(sent.rivalID, firstRival);
}

TEST_F(OnlineMatchTest, AForgedCountFromTheOtherDeviceDoesNotHoldTheMastersMoves) {
  // A pick of the other seat that claims a log far ahead of the master's.
  peerView->RPC("RpcClientReceiveData", RpcTarget::AllViaServer, Input(T::TYPE_SWIPE, Direction::UP, -1, 1000000));
  Frames(8);
  EXPECT_FALSE(engine->catchingUpToServer);
  EXPECT_FALSE(AnimationManager::CATCHING_UP);
  ASSERT_FALSE(engine->inputBlocked());

  top()->BuyRandomCard();  // the master's own pick goes out instead of being held
  EXPECT_TRUE(mine()->_currentSendData);
  Frames(2);
  EXPECT_EQ(SentTypes(), (std::vector<T>{T::TYPE_SWIPE}));
}

TEST_F(OnlineMatchTest, AForfeitWhileTheOwnPickIsInFlightStillLeavesTheMatch) {
  GameResult result = GameResult::WON;
  GameEngine::handleGameOver = [&result](GameResult r, const std::string&) { result = r; };
  top()->BuyRandomCard();
  ASSERT_TRUE(mine()->_currentSendData);  // the pick has not come back from the server yet
  engine->LeaveGame();
  Frames(8);
  EXPECT_EQ(SentTypes(), (std::vector<T>{T::TYPE_SWIPE, T::TYPE_LEFT_GAME}));
  EXPECT_TRUE(top()->leftGame);
  EXPECT_EQ(engine->state, StateEnum::STATE_POSTGAME);
  EXPECT_EQ(result, GameResult::FORFEIT);
  GameEngine::handleGameOver = nullptr;
}

TEST_F(OnlineMatchTest, TheQueueOfTheOtherDevicesInputsIsBounded) {
  engine->SuspendInput();  // a step of the match is running: inputs wait in the queue
  for (int i = 0; i < 300; ++i)
    peerView->RPC("RpcClientReceiveData", RpcTarget::AllViaServer, Input(T::TYPE_SWIPE, Direction::UP, -1, 2));
  Frames(2);
  EXPECT_EQ(engine->replayLog.pendingLog.size(), ReplayLog::MAX_QUEUED_INPUTS);
  EXPECT_FALSE(LinesWith("too many inputs waiting").empty());
}

// The emote button opens the scene's panel; a phrase pressed there comes back through the server
// before its bubble shows beside this side, and the other side's emotes show beside it, as
// typed. A call on this side's object from the other device, a message of more than 120
// characters and anything while muted show nothing.
TEST_F(OnlineMatchTest, EmotesShowBesideTheirSenderOnceTheServerReturnsThem) {
  auto bubbles = [](const Player* player) {
    std::vector<std::string> texts;
    for (const EmoteUI* bubble : player->gameObject().GetComponentsInChildren<EmoteUI>())
      if (bubble->gameObject().parent() == &player->gameObject()) texts.push_back(bubble->text->text);
    return texts;
  };
  auto press = [&](const std::string& label) {
    top()->emoteButton->GetComponentInChildren<Button>()->onClick.Invoke();
    for (Button* button : EmoticonManager::instance->emotePanel->GetComponentsInChildren<Button>())
      if (button->gameObject().GetComponentInChildren<Text>()->text == label) return button->onClick.Invoke();
    FAIL() << "no button " << label;
  };
  NetworkView* mineOnPeer = nullptr;
  for (NetworkView* view : peerHost.runtime().root().GetComponentsInChildren<NetworkView>())
    if (!view->isMine()) mineOnPeer = view;
  ASSERT_TRUE(mineOnPeer);

  press("Thanks!");
  EXPECT_TRUE(bubbles(top()).empty());  // not before the server returns it
  std::string cyrillic;
  for (int i = 0; i < 120; ++i) cyrillic += "\u0416";
  peerView->RPC("RpcReceiveEmote", RpcTarget::AllViaServer, {std::string("<b>gg</b> .g1.")});
  peerView->RPC("RpcReceiveEmote", RpcTarget::AllViaServer, {cyrillic});
  peerView->RPC("RpcReceiveEmote", RpcTarget::AllViaServer, {cyrillic + "\u0416"});
  mineOnPeer->RPC("RpcReceiveEmote", RpcTarget::AllViaServer, {std::string("I give up")});
  Frames();
  EXPECT_EQ(bubbles(top()), (std::vector<std::string>{"Thanks!"}));
  EXPECT_EQ(bubbles(bottom()), (std::vector<std::string>{"<b>gg</b> .g1.", cyrillic}));
  for (const EmoteUI* bubble : bottom()->gameObject().GetComponentsInChildren<EmoteUI>())
    EXPECT_FALSE(bubble->text->richText);
  EXPECT_EQ(LinesWith("refused RpcReceiveEmote").size(), 2u);
  std::vector<std::string> logged;  // one metric per bubble, with its sender and text
  for (const GameMetricsEvent& event : MetricsManager::instance->gameEvents)
    if (event.category == "PlayerEmote") logged.push_back(event.userID + ": " + event.cardID.value_or(""));
  EXPECT_EQ(logged, (std::vector<std::string>{"alice: Thanks!", "bob: <b>gg</b> .g1.", "bob: " + cyrillic}));

  press("Mute");
  top()->emoteButton->GetComponentInChildren<Button>()->onClick.Invoke();
  EXPECT_TRUE(EmoticonManager::instance->emotePanel->activeSelf());
  top()->emoteButton->GetComponentInChildren<Button>()->onClick.Invoke();
  peerView->RPC("RpcReceiveEmote", RpcTarget::AllViaServer, {std::string("Ha Ha!")});
  Frames(8);  // two seconds: each bubble lives one and a half
  EXPECT_TRUE(bubbles(top()).empty());
  EXPECT_TRUE(bubbles(bottom()).empty());
}

}  // namespace
