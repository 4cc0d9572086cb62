#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/HeadlessMatch.h"
#include "cards/Card.h"
#include "cards/Player.h"
#include "engine/GameEngine.h"
#include "platform/audio/SilentAudioDevice.h"
#include "platform/host/HeadlessHost.h"
#include "platform/runtime/Log.h"
#include "platform/sprites/SpriteRegistry.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "scene/LocalMatch.h"
#include "tests/SourceTables.h"

namespace korvath::scenetest {

// A one-device match on a headless runtime with the game's own tables; its sounds go to a
// silent device that counts them. Time advances in steps of `step` seconds.
class LocalMatchFixture : public ::testing::Test {
 protected:
  LocalMatchFixture() {
    IAudioDevice::SetCurrent(&audio);
    logId = Log::AddCallback([this](LogLevel, const std::string& m, const std::string&) { lines.push_back(m); });
  }
  ~LocalMatchFixture() override {
    match.reset();
    Log::RemoveCallback(logId);
    IAudioDevice::SetCurrent(nullptr);
  }

  // allCardsUnlocked: both seats own every card of the table.
  void Make(LocalMatchKind kind, int seed, const User* profile = nullptr, bool allCardsUnlocked = false) {
    const MatchTables* tables = test::SourceTables();
    ASSERT_TRUE(tables);
    LocalMatch::Options options;
    options.kind = kind;
    options.tables = tables->cardsAndRivals;
    options.botNamesTable = tables->botNames;
    options.seed = seed;
    options.profile = profile;
    options.allCardsUnlocked = allCardsUnlocked;
    options.makeSound = [](const std::string& key) { return std::make_shared<const AudioClip>(AudioClip{key, 0.2f}); };
    options.makeMusic = [](const std::string& key) { return std::make_shared<const AudioClip>(AudioClip{key, 20}); };
    match = std::make_unique<LocalMatch>(host.runtime(), sprites, options);
  }

  void Step() {
    host.clock().Advance(step);
    host.runtime().Tick(step);
  }

  GameEngine& engine() const { return match->engine(); }

  // Where an object's centre is on the screen, in reference units from the lower-left corner.
  Vec2 ScreenOf(const SceneObject& object) { return Canvas::WorldToScreen(host.runtime(), object.position()); }

  // A mouse click at the object's centre, delivered at the next frame. Fails when something
  // else lies on top of it there.
  void Click(const SceneObject& object) {
    Vec2 at = ScreenOf(object);
    SceneObject* hit = match->events().RaycastObject(at);
    bool onIt = false;
    for (SceneObject* o = hit; o; o = o->parent()) onIt = onIt || o == &object;
    ASSERT_TRUE(onIt) << object.name() << " is covered by " << (hit ? hit->name() : "nothing");
    EventSystem& events = match->events();
    events.PointerMove(PointerEventData::kMouse, at);
    events.PointerDown(PointerEventData::kMouse, at);
    events.PointerUp(PointerEventData::kMouse, at);
    ++clicks;
  }

  std::vector<std::string> LinesWith(const std::string& text) const {
    std::vector<std::string> found;
    for (const std::string& line : lines)
      if (line.find(text) != std::string::npos) found.push_back(line);
    return found;
  }

  HeadlessHost host;
  SilentAudioDevice audio{host.clock()};
  SpriteRegistry sprites;  // every key drawn procedurally
  std::unique_ptr<LocalMatch> match;
  double step = 0.25;
  int clicks = 0;
  std::vector<std::string> lines;
  int logId = 0;
};

}  // namespace korvath::scenetest
