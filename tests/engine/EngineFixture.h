/*
 * Builds the smallest scene in which a game engine can run: the managers, an enabled match canvas
 * and one parent object per side. SetUp registers the player template and sets the user ids before
 * it activates the engine, whose start-up creates the players from them. It also gathers log
 * lines, so that tests can check what was reported.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cards/Player.h"
#include "engine/AnimationManager.h"
#include "engine/GameEngine.h"
#include "engine/NetworkPlayer.h"
#include "platform/host/HeadlessHost.h"
#include "platform/ui/Canvas.h"
#include "scripted/TutorialManager.h"
#include "services/MetricsManager.h"
#include "shell/MainMenuManager.h"

namespace korvath {

// A scene with the match's managers, a shown match canvas and an engine with two player slots.
class EngineFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    logId = Log::AddCallback([this](LogLevel, const std::string& message, const std::string&) { lines.push_back(message); });
    // Has to be registered before the engine is activated, since that is when players are made
    // from it.
    rt.RegisterTemplate("Player", [](SceneObject& root) {
      auto* player = root.AddComponent<Player>();
      SceneObject* offscreen = root.CreateChild("offscreen");
      offscreen->SetLocalPosition({10, 300});
      player->offscreenCards = offscreen;
    });
    SceneObject* managers = rt.CreateObject("Managers");
    menu = managers->AddComponent<MainMenuManager>();
    tutorials = managers->AddComponent<TutorialManager>();
    metrics = managers->AddComponent<MetricsManager>();
    animations = managers->AddComponent<AnimationManager>();
    menu->gameCanvas = rt.CreateObject("GameCanvas")->AddComponent<Canvas>();
    menu->user.userID = "me";
    // This device's user is net player 0 by default; tests change the id to play the other side.
    NetworkPlayer::userIDOfNetPlayer0 = "me";
    NetworkPlayer::remotePlayerUserID = "them";

    SceneObject* engineObject = rt.CreateObject("Engine");
    engineObject->SetActive(false);  // scene references first, then Start runs Init
    engine = engineObject->AddComponent<GameEngine>();
    engine->topPlayerParent = rt.CreateObject("Top");
    engine->bottomPlayerParent = rt.CreateObject("Bottom");
    engineObject->SetActive(true);
    host.RunFrame();
  }

  // The callback captures this fixture, so it must not outlive it.
  void TearDown() override { Log::RemoveCallback(logId); }

  bool Logged(const std::string& text) const {  // a line containing text
    for (const std::string& line : lines)
      if (line.find(text) != std::string::npos) return true;
    return false;
  }

  HeadlessHost host;
  // Refers into host, which therefore has to be declared first.
  Runtime& rt = host.runtime();
  MainMenuManager* menu = nullptr;
  TutorialManager* tutorials = nullptr;
  MetricsManager* metrics = nullptr;
  AnimationManager* animations = nullptr;
  GameEngine* engine = nullptr;
  std::vector<std::string> lines;
  int logId = 0;
};

}  // namespace korvath
