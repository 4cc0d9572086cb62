/*
 * Sets up a complete match screen for board tests, on top of the runtime, tables and engine that
 * CardsScene provides. The constructor builds in order of need: audio device, managers, canvas,
 * the two sides, the top side's draw pool, the network player, and then one frame. A test loads
 * card rows, deals cards into slots and calls Settle to let animations finish. The pointers refer
 * to components that live on scene objects, so nothing here deletes them.
 */
#pragma once

#include <string>
#include <vector>

#include "cards/Card.h"
#include "cards/CardSeams.h"
#include "cards/District.h"
#include "cards/Player.h"
#include "cards/ResourcePool.h"
#include "cards/Stat.h"
#include "engine/DrawPool.h"
#include "engine/NetworkPlayer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SilentAudioDevice.h"
#include "platform/ui/AlphaGroup.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GridLayoutGroup.h"
#include "presentation/AudioManager.h"
#include "presentation/CardEffects.h"
#include "presentation/CardSkillText.h"
#include "presentation/FloatingText.h"
#include "presentation/FlyingIconManager.h"
#include "presentation/IconInText.h"
#include "presentation/TooltipManager.h"
#include "shell/MainMenuManager.h"
#include "tests/cards/CardsTestScene.h"

namespace korvath::testing {

// A side whose inputs are noted instead of played.
class BoardPlayer : public Player {
 public:
  // Kept in order of arrival, so a test can check the sequence as well as the count.
  std::vector<Direction> swipes;
  void HandleSwipeInput(Direction direction) override { swipes.push_back(direction); }
};

// A match screen on a shown game canvas: two players with district, resource pool, off-screen
// area and gold; the top player's draw pool; the scene's card template with every widget and
// effect; flying icons and floating texts; an offline network player for the top side.
class BoardScene : public CardsScene {
 public:
  MainMenuManager* menu = nullptr;
  AudioManager* audio = nullptr;
  TooltipManager* tooltips = nullptr;
  FlyingIconManager* flyingIcons = nullptr;
  Canvas* canvas = nullptr;
  BoardPlayer* top = nullptr;
  BoardPlayer* bottom = nullptr;
  DrawPool* pool = nullptr;
  NetworkPlayer* network = nullptr;
  // Driven by the host's clock, so sound time follows the frames that a test runs and not real
  // time. The host belongs to the base class and so exists before this member.
  SilentAudioDevice audioDevice{host.clock()};

  BoardScene() {
    // Installed before the audio components are created below. The pointer is global and refers to
    // a member of this scene, so the destructor has to clear it.
    IAudioDevice::SetCurrent(&audioDevice);
    for (const char* key : {"cardFrameStarter", "cardFrameCommon", "rI", "rS", "rW", "resourceFrame",
                            "resourceHaveFrame", "resourceEnemyFrame", "resourceFrameSm", "I", "IBG", "C", "CBG", "F", "FBG", "BLOCK"})
      sprites.Declare(key);
    SceneObject* managers = rt.CreateObject("BoardManagers");
    menu = managers->AddComponent<MainMenuManager>();
    menu->isOfflineGame = true;
    menu->user.userID = "alice";
    audio = managers->AddComponent<AudioManager>();
    audio->effectsSource = managers->AddComponent<AudioSource>();
    audio->clipClick = std::make_shared<AudioClip>(AudioClip{"click", 0.1f});
    audio->clipBuild = std::make_shared<AudioClip>(AudioClip{"build", 0.1f});
    tooltips = managers->AddComponent<TooltipManager>();
    canvas = rt.CreateObject("GameCanvas")->AddComponent<Canvas>();
    menu->gameCanvas = canvas;
    flyingIcons = managers->AddComponent<FlyingIconManager>();
    flyingIcons->gameIconParent = canvas->gameObject().CreateChild("FlyingIcons");
    // The same id as menu->user.userID above, so the local user is net player 0. This is static
    // and keeps its value after the scene is gone.
    NetworkPlayer::userIDOfNetPlayer0 = "alice";

    top = MakePlayer("Top", {0, 200});
    bottom = MakePlayer("Bottom", {0, -200});
    // The engine gets the outer objects, the ones that carry each side's position, and not the
    // player objects inside them.
    engine->topPlayerParent = top->gameObject().parent();
    engine->bottomPlayerParent = bottom->gameObject().parent();
    engine->SetOrderedPlayers({top, bottom});

    SceneObject* poolObject = canvas->gameObject().CreateChild("DrawPool");
    pool = poolObject->AddComponent<DrawPool>();
    pool->originalPlayer = top;
    // Slots and names are matched by index with the tests on i below: 0 top, 1 right, 2 bottom, 3
    // left. Reordering one of the three means reordering them all.
    const Vec2 slots[] = {{0, 100}, {100, 0}, {0, -100}, {-100, 0}};
    const char* names[] = {"TopSlot", "RightSlot", "BottomSlot", "LeftSlot"};
    for (int i = 0; i < 4; ++i) {
      SceneObject* slot = poolObject->CreateChild(names[i]);
      slot->SetLocalPosition(slots[i]);
      // The costs hang beside the slot and not under it, so what is under a slot is only what gets
      // dealt there.
      GridLayoutGroup* costs = poolObject->CreateChild(std::string(names[i]) + "Costs")->AddComponent<GridLayoutGroup>();
      if (i == 0) pool->topCardTransform = slot, pool->topCosts = costs;
      if (i == 1) pool->rightCardTransform = slot, pool->rightCosts = costs;
      if (i == 2) pool->bottomCardTransform = slot, pool->bottomCosts = costs;
      if (i == 3) pool->leftCardTransform = slot, pool->leftCosts = costs;
    }
    // Only the top player has a pool, and it is both the current and the original one, as at the
    // start of a turn before pools change hands.
    top->currentDrawPool = top->originalDrawPool = pool;

    network = rt.CreateObject("NetworkPlayer")->AddComponent<NetworkPlayer>();
    top->SetNetworkPlayer(network);
    // One frame is run so that tests begin with a scene that has already been updated once.
    host.RunFrame();
  }

  // The body of a destructor runs before the members are destroyed, so the global pointer is
  // cleared while the device still exists.
  ~BoardScene() { IAudioDevice::SetCurrent(nullptr); }

  // Needs the canvas to exist. The outer object holds the position, and the inner one holds the
  // player with its district, resources, off-screen area and gold. District and player point at
  // each other, so both links have to be set.
  BoardPlayer* MakePlayer(const std::string& name, Vec2 position) {
    SceneObject* parent = canvas->gameObject().CreateChild(name);
    parent->SetLocalPosition(position);
    SceneObject* object = parent->CreateChild("Player");
    auto* player = object->AddComponent<BoardPlayer>();
    auto* district = object->CreateChild("District")->AddComponent<District>();
    district->player = player;
    // With the spacing below, cards stand 110 apart across (100 + 10) and 160 apart down (140 +
    // 20).
    district->cellSize = {100, 140};
    district->cellSpacing = {10, 20};
    player->district = district;
    SceneObject* resources = object->CreateChild("Resources");
    resources->SetSize({200, 100});
    player->resourcePool = resources->AddComponent<ResourcePool>();
    SceneObject* offscreen = object->CreateChild("Offscreen");
    offscreen->SetLocalPosition({900, 0});
    player->offscreenCards = offscreen;
    player->gold = Stat::AddStat(object, 0, "GOLD", std::nullopt, "", StatSize::SIZE_CARD_STAT);
    return player;
  }

  // Call this before DealToPool, which asks the same data for a card by its id.
  void LoadCards(const std::vector<std::string>& rows) { data->LoadCardData(Table(rows)); }

  // A card dealt straight into a slot of the top player's pool.
  Card* DealToPool(const std::string& id, Direction direction) {
    Card* card = data->CreateCard(id);
    card->gameObject().SetParent(pool->GetSlot(direction), false);
    card->RefreshUI(nullptr);
    return card;
  }

  // Runs frames until the action tree is empty, at most `seconds`.
  void Settle(double seconds = 5) {
    // Seconds are counted as 60 frames each, so the default of 5 allows 300 frames and 0.5 allows
    // 30. An empty tree runs no frame at all. Reaching the limit is not reported, so a test that
    // depends on the end of the animations has to check the tree itself.
    for (int frame = 0; frame < seconds * 60 && !animations->rootPendingActions().empty(); ++frame) host.RunFrame();
  }
};

}  // namespace korvath::testing
