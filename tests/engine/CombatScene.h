#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "abilities/Ability.h"
#include "cards/Card.h"
#include "cards/District.h"
#include "cards/Player.h"
#include "cards/Stat.h"
#include "engine/AnimationManager.h"
#include "engine/DrawPool.h"
#include "engine/GameEngine.h"
#include "engine/NetworkPlayer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "presentation/FloatingText.h"
#include "scripted/TutorialManager.h"
#include "shell/MainMenuManager.h"
#include "tests/cards/CardsTestScene.h"

namespace korvath::testing {

// An ability that notes the triggers it hears instead of running the cycle; the test decides
// what the queries answer through the ability's own state.
class TestAbility : public Ability {
 public:
  std::string name;
  std::vector<std::string>* heard = nullptr;  // names, in the order the abilities ran
  std::vector<AbilityTrigger> triggers;
  std::vector<AbilityTriggerer> triggerers;
  std::function<void(PendingAction*)> effect;  // runs on every trigger, under the ability's step
  bool blocks = false;

  void Execute(PendingAction* invoker, AbilityTrigger fired, const AbilityTriggerer& triggerer) override {
    triggers.push_back(fired);
    triggerers.push_back(triggerer);
    if (heard) heard->push_back(name);
    if (effect) effect(invoker);
  }
  bool IsBlockAbility() const override { return blocks; }
  void SetComplete(bool complete) { target.maxCount = complete ? 0 : AbilityTarget::NO_LIMIT; }
  void SetSequenceAllows(bool allows) { turnedOffThisRound = !allows; }
};

// A match screen, animations at catch-up speed: two players (net player 0 on top) with district,
// off-screen area, gold, victory points and damage anchor, a draw pool for each, and a card
// table with a plain card and the waste card.
class CombatScene : public CardsScene {
 public:
  MainMenuManager* menu = nullptr;
  TutorialManager* tutorials = nullptr;
  Canvas* canvas = nullptr;
  Player* top = nullptr;
  Player* bottom = nullptr;
  std::vector<std::string> heard;  // TestAbility names in the order they ran

  CombatScene() {
    for (const char* key : {"I", "IBG", "W", "WBG", "Q", "QBG", "BLOCK", "cardFrameStarter"}) sprites.Declare(key);
    SceneObject* managers = rt.CreateObject("MatchManagers");
    menu = managers->AddComponent<MainMenuManager>();
    menu->isOfflineGame = true;
    menu->user.userID = "alice";
    tutorials = managers->AddComponent<TutorialManager>();
    canvas = rt.CreateObject("GameCanvas")->AddComponent<Canvas>();
    menu->gameCanvas = canvas;
    NetworkPlayer::userIDOfNetPlayer0 = "alice";
    NetworkPlayer::remotePlayerUserID = "bob";
    AnimationManager::CATCHING_UP = true;  // every animation near-instant

    top = MakePlayer("Top", {0, 200});
    bottom = MakePlayer("Bottom", {0, -200});
    engine->topPlayerParent = top->gameObject().parent();
    engine->bottomPlayerParent = bottom->gameObject().parent();
    engine->SetOrderedPlayers({top, bottom});
    engine->state = StateEnum::STATE_PLACING;

    data->LoadCardData(Table({CardRow("plain", "Infantry", "Early"), CardRow("waste", "Waste", "Early")}));
    host.RunFrame();
  }

  ~CombatScene() {
    // A fatal error inside a step only abandons that step; a test must not pass over one.
    for (const std::string& line : logLines)
      if (line.find("abandoned") != std::string::npos) ADD_FAILURE() << line;
  }

  Player* MakePlayer(const std::string& name, Vec2 position) {
    SceneObject* parent = canvas->gameObject().CreateChild(name);
    parent->SetLocalPosition(position);
    SceneObject* object = parent->CreateChild("Player");
    auto* player = object->AddComponent<Player>();
    auto* district = object->CreateChild("District")->AddComponent<District>();
    district->player = player;
    player->district = district;
    player->offscreenCards = object->CreateChild("Offscreen");
    player->damagePos = object->CreateChild("Damage");
    player->gold = Stat::AddStat(object, 0, "GOLD", std::nullopt, "", StatSize::SIZE_CARD_STAT);
    player->vp = Stat::AddStat(object, 0, "VP", std::nullopt, "", StatSize::SIZE_CARD_STAT);
    auto* pool = object->CreateChild("Pool")->AddComponent<DrawPool>();
    pool->originalPlayer = player;
    pool->currentPlayer = player;
    for (auto slot : {&pool->topCardTransform, &pool->rightCardTransform, &pool->bottomCardTransform,
                      &pool->leftCardTransform})
      *slot = pool->gameObject().CreateChild("Slot");
    player->currentDrawPool = player->originalDrawPool = pool;
    return player;
  }

  // A plain card placed in the player's district with these base stats.
  Card* Place(Player* player, int attack, int culture, int durability) {
    Card* card = data->CreateCard("plain");
    card->attack = attack;
    card->culture = culture;
    card->durability = durability;
    card->gameObject().SetParent(&player->district->gameObject(), false);
    card->SetPlayer(player);
    card->SetPlaced(true);
    return card;
  }

  // A plain card in a slot of the player's draw pool.
  Card* Deal(Player* player, Direction direction) {
    Card* card = data->CreateCard("plain");
    card->gameObject().SetParent(player->currentDrawPool->GetSlot(direction), false);
    return card;
  }

  TestAbility* AddAbility(Card* card, const std::string& name, AbilityTrigger trigger = AbilityTrigger::PLACE) {
    auto* ability = card->gameObject().AddComponent<TestAbility>();
    ability->name = name;
    ability->trigger = trigger;
    ability->heard = &heard;
    ability->Init();
    ability->SetComplete(false);
    return ability;
  }

  // Runs frames until the action tree is empty.
  void Settle(int maxFrames = 3000) {
    for (int frame = 0; frame < maxFrames && !animations->rootPendingActions().empty(); ++frame) host.RunFrame();
  }
};

}  // namespace korvath::testing
