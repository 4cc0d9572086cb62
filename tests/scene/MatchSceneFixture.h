#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "cards/DeckManager.h"
#include "cards/GameData.h"
#include "cards/Player.h"
#include "engine/AnimationManager.h"
#include "engine/DrawPool.h"
#include "engine/GameEngine.h"
#include "engine/NetworkPlayer.h"
#include "platform/audio/SilentAudioDevice.h"
#include "platform/host/HeadlessHost.h"
#include "platform/network/OfflineRoomService.h"
#include "platform/runtime/Log.h"
#include "platform/sprites/SpriteRegistry.h"
#include "presentation/AudioManager.h"
#include "presentation/FlyingIconManager.h"
#include "presentation/ObjectPoolManager.h"
#include "presentation/SpriteReferences.h"
#include "scene/CardTemplates.h"
#include "scene/MatchManagers.h"
#include "scene/MatchScene.h"
#include "scene/MatchSprites.h"
#include "scripted/TutorialManager.h"
#include "services/MetricsManager.h"
#include "shell/MainMenuManager.h"

namespace korvath::scenetest {

inline std::string ReadData(const std::string& name) {
  std::ifstream file(std::string(KORVATH_SOURCE_DATA_DIR) + "/" + name, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// The match scene on a headless runtime with the managers a match needs and the game's own
// tables; the engine has made its two players once the constructor returns.
class MatchSceneFixture : public ::testing::Test {
 protected:
  MatchSceneFixture() {
    IAudioDevice::SetCurrent(&audioDevice);
    logId = Log::AddCallback([this](LogLevel, const std::string& m, const std::string&) { lines.push_back(m); });
    DeclareMatchSprites();
    MatchManagers::Options options;
    options.tables =
        std::make_shared<const GameTables>(GameTables::Read(ReadData("cards.csv"), ReadData("rivals.csv")));
    options.botNamesTable = ReadData("botnames.txt");
    options.userID = "alice";
    options.displayName = "Alice";
    options.makeSound = [](const std::string& key) { return std::make_shared<const AudioClip>(AudioClip{key, 0.5f}); };
    MatchManagers managers = MatchManagers::Build(rt, sprites, options);
    context = managers.context;
    menu = managers.menu;
    pools = managers.pools;
    data = managers.data;
    audio = managers.audio;
    scene = MatchScene::Build(rt);
    engine = scene.engine;
    host.RunFrames(2);  // the engine starts and makes the players, then theirs start
  }

  ~MatchSceneFixture() override {
    Log::RemoveCallback(logId);
    IAudioDevice::SetCurrent(nullptr);
  }

  // A one-device match: a local room and two network players; the set-up, the seed and the
  // start run as they start.
  void StartOfflineMatch() {
    menu->isOfflineGame = true;
    room = std::make_unique<OfflineRoomService>(rt);
    room->SetOfflineMode(true);
    room->JoinRandomRoom(2, {}, "");
    room->Instantiate(MatchManagers::NETWORK_PLAYER_TEMPLATE, {}, 0);
    room->Instantiate(MatchManagers::NETWORK_PLAYER_TEMPLATE, {}, 0);
    host.RunFrame();
  }

  // The sprite keys a match shows, as the scene declares them.
  void DeclareMatchSprites() { MatchSprites::Declare(sprites, {"ziana", "nairi", "kubra"}); }

  Player* top() const { return engine->GetPlayerByLocation(0); }
  Player* bottom() const { return engine->GetPlayerByLocation(1); }

  std::vector<std::string> LinesWith(const std::string& text) const {
    std::vector<std::string> found;
    for (const std::string& line : lines)
      if (line.find(text) != std::string::npos) found.push_back(line);
    return found;
  }

  HeadlessHost host;
  Runtime& rt = host.runtime();
  SilentAudioDevice audioDevice{host.clock()};
  SpriteRegistry sprites;  // every key drawn procedurally
  std::unique_ptr<OfflineRoomService> room;
  MatchContext* context = nullptr;  // the runtime's
  MainMenuManager* menu = nullptr;
  ObjectPoolManager* pools = nullptr;
  GameData* data = nullptr;
  AudioManager* audio = nullptr;
  MatchScene scene;
  GameEngine* engine = nullptr;
  std::vector<std::string> lines;
  int logId = 0;
};

}  // namespace korvath::scenetest
