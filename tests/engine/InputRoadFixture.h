/*
 * Builds a headless two-seat match whose players only note what reaches them, so that tests can
 * check which inputs arrive and in what order. SetUp registers the object templates, creates the
 * menu and the engine, and runs one frame so that both seats exist. StartOfflineMatch then adds
 * two network players through a local room, and the match set-up follows from them. Log lines are
 * gathered throughout, and tests search them by substring.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cards/Player.h"
#include "engine/AnimationManager.h"
#include "engine/GameEngine.h"
#include "engine/IInputPlayer.h"
#include "engine/NetworkPlayer.h"
#include "platform/host/HeadlessHost.h"
#include "platform/network/NetworkView.h"
#include "platform/network/OfflineRoomService.h"
#include "platform/ui/Canvas.h"
#include "scene/MatchManagers.h"
#include "shell/MainMenuManager.h"

namespace korvath::testing {

// A side that notes the inputs that reach it.
class RoadPlayer : public Player {
 public:
  Ref<NetworkPlayer> networkPlayer;
  std::string playerName;
  // Above zero, so a seat can move by default; a test sets it to 0 to see a swipe dropped.
  int movesLeft = 1;
  std::vector<Direction> swipes;
  int leaves = 0;

  NetworkPlayer* GetNetworkPlayer() const override { return networkPlayer.Get(); }
  void SetNetworkPlayer(NetworkPlayer* n) override { networkPlayer = n; }
  std::string GetPlayerName() const override { return playerName; }
  void HandleSwipeInput(Direction d) override { swipes.push_back(d); }
  void HandleLeaveGame() override { ++leaves; }
  bool HasMovesToMake() const override { return movesLeft > 0; }
};

// The engine with two road players on a shown match layer, and the network players made through
// a room service as the room code makes them.
class InputRoadFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    logId = Log::AddCallback([this](LogLevel, const std::string& m, const std::string&) { lines.push_back(m); });
    rt.RegisterTemplate("RoadPlayer", [](SceneObject& root) { root.AddComponent<RoadPlayer>(); });
    rt.RegisterTemplate(MatchManagers::NETWORK_PLAYER_TEMPLATE, [](SceneObject& root) {
      root.AddComponent<NetworkView>();
      root.AddComponent<NetworkPlayer>();
    });
    SceneObject* managers = rt.CreateObject("Managers");
    menu = managers->AddComponent<MainMenuManager>();
    managers->AddComponent<AnimationManager>();
    menu->gameCanvas = rt.CreateObject("GameCanvas")->AddComponent<Canvas>();
    menu->user.userID = "alice";
    menu->user.displayName = "Alice";
    SceneObject* engineObject = rt.CreateObject("Engine");
    // The object stays inactive until the template name and both parents are set, so activation
    // finds them filled in.
    engineObject->SetActive(false);
    engine = engineObject->AddComponent<GameEngine>();
    engine->playerTemplate = "RoadPlayer";
    engine->topPlayerParent = rt.CreateObject("Top");
    engine->bottomPlayerParent = rt.CreateObject("Bottom");
    engineObject->SetActive(true);
    // The next lines dereference both seats, so the players must exist once this frame has run.
    host.RunFrame();
    top()->playerName = "Alice";
    bottom()->playerName = "Bob";
  }

  // The callback captures this fixture, so it has to be removed before the fixture is destroyed.
  void TearDown() override { Log::RemoveCallback(logId); }

  // A one-device match: offline mode, a local room, two network players; the set-up runs when
  // they start.
  void StartOfflineMatch() {
    // The menu flag has to be set before the frame below, in which the match set-up runs.
    menu->isOfflineGame = true;
    offline = std::make_unique<OfflineRoomService>(rt);
    offline->SetOfflineMode(true);
    offline->JoinRandomRoom(2, {}, "");
    offline->Instantiate(MatchManagers::NETWORK_PLAYER_TEMPLATE, {}, 0);
    offline->Instantiate(MatchManagers::NETWORK_PLAYER_TEMPLATE, {}, 0);
    host.RunFrame();
  }

  // Location 0 is the top seat and 1 the bottom one; the cast gives null if the seat holds another
  // kind of player.
  RoadPlayer* top() const { return dynamic_cast<RoadPlayer*>(engine->GetPlayerByLocation(0)); }
  RoadPlayer* bottom() const { return dynamic_cast<RoadPlayer*>(engine->GetPlayerByLocation(1)); }
  ReplayLog& replayLog() const { return engine->replayLog; }
  // Counts matching lines, not matches: a line holding the text twice adds one.
  int Count(const std::string& text) const {
    int n = 0;
    for (const std::string& line : lines) n += line.find(text) != std::string::npos;
    return n;
  }
  // Covers recorded entries only; inputs still queued in pendingLog are left out.
  std::vector<RemoteCallType> LoggedTypes() const {
    std::vector<RemoteCallType> types;
    for (const auto& entry : replayLog().log) types.push_back(entry.d.t);
    return types;
  }

  // Must stay above rt, which is bound to this host's runtime when the members are initialised in
  // order. It also outlives the room service below.
  HeadlessHost host;
  Runtime& rt = host.runtime();
  std::unique_ptr<OfflineRoomService> offline;
  MainMenuManager* menu = nullptr;
  GameEngine* engine = nullptr;
  std::vector<std::string> lines;
  int logId = 0;
};

inline RemoteCallData Swipe(Direction d) {
  return NetworkPlayer::CreateRemoteCallData(RemoteCallType::TYPE_SWIPE, d, 0);
}
inline RemoteCallData Leave() {
  return NetworkPlayer::CreateRemoteCallData(RemoteCallType::TYPE_LEFT_GAME, Direction::NONE, 0);
}

}  // namespace korvath::testing
