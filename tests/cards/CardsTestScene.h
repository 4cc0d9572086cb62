/*
 * Supplies the table text and the scene that card tests are built on. CardRow fills a map of
 * cells, CardLine turns it into a comma-separated line, and Table joins such lines under a header
 * for the card data loader. CardsScene sets up a headless runtime, registers the templates, adds
 * the managers and keeps raw pointers to them for the tests. Its constructor loads no table, so a
 * test that creates cards by id must load one first.
 */
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "cards/Card.h"
#include "cards/Counter.h"
#include "cards/DeckManager.h"
#include "cards/GameData.h"
#include "cards/IDeckPlayer.h"
#include "cards/Player.h"
#include "cards/Stat.h"
#include "engine/AnimationManager.h"
#include "engine/GameEngine.h"
#include "platform/host/HeadlessHost.h"
#include "platform/runtime/Log.h"
#include "platform/sprites/SpriteRegistry.h"
#include "platform/ui/Image.h"
#include "platform/ui/ParticleEffect.h"
#include "platform/ui/Text.h"
#include "presentation/ObjectPoolManager.h"
#include "presentation/SpriteReferences.h"
#include "scene/CardTemplates.h"
#include "scene/HighlightTemplates.h"

namespace korvath::testing {

// One card-table line: 27 cells, the given ones filled; cells with commas are quoted.
inline std::string CardLine(const std::map<int, std::string>& cells) {
  std::string line;
  // Each column gets its comma even when its cell is missing, so later cells keep their index:
  // cell 0 as a and cell 2 as b,c begin the line with a,,"b,c".
  for (int c = 0; c < GameData::cardColumns; ++c) {
    if (c) line += ",";
    auto it = cells.find(c);
    if (it == cells.end()) continue;
    line += it->second.find(',') != std::string::npos ? "\"" + it->second + "\"" : it->second;
  }
  return line;
}

// A card's main row with the usual cells; `more` may set others or override them.
inline std::string CardRow(const std::string& id, const std::string& type, const std::string& phase, int rarity = 0,
                        std::map<int, std::string> more = {}) {
  // emplace leaves an existing key alone, which is what lets a cell given in `more` win. The map
  // is taken by value, so the caller's own stays unchanged.
  more.emplace(GameData::nameIndex, id);
  more.emplace(GameData::typeIndex, type);
  more.emplace(GameData::phaseIndex, phase);
  more.emplace(GameData::rarityIndex, std::to_string(rarity));
  more.emplace(GameData::idIndex, id);
  return CardLine(more);
}

inline std::string Table(const std::vector<std::string>& lines) {
  std::string text = "header";
  for (const auto& line : lines) text += "\n" + line;
  return text;
}

// One rival-table line: 15 cells.
inline std::string RivalLine(const std::map<int, std::string>& cells) {
  std::string line;
  for (int c = 0; c < GameData::rivalColumns; ++c) {
    if (c) line += ",";
    auto it = cells.find(c);
    if (it != cells.end()) line += it->second;
  }
  return line;
}

// A side that owns cards and may have pinned rival cards due on given calls.
class TestPlayer : public Player {
 public:
  std::vector<std::string> unlocked;
  std::vector<std::string> pinned;
  std::vector<std::string> rivalCardsByDraw;  // TurnHasRivalCard answers these in turn, then ""

  const std::vector<std::string>& GetUnlockedCards() const override { return unlocked; }
  const std::vector<std::string>& GetPinnedRivalCards() const override { return pinned; }
  // Each call uses up one answer, so an empty string in the list stands for a call without a rival
  // card.
  std::string TurnHasRivalCard() override {
    if (rivalCardsByDraw.empty()) return "";
    // Copied out before the erase, which would leave a reference to the first element pointing at
    // something else.
    std::string id = rivalCardsByDraw.front();
    rivalCardsByDraw.erase(rivalCardsByDraw.begin());
    return id;
  }
};

// The managers the card code needs, on a headless runtime, with the scene's templates for cards,
// stat widgets and floating texts.
class CardsScene {
 public:
  HeadlessHost host;
  // Bound to the host above, which therefore has to stay declared first.
  Runtime& rt = host.runtime();
  SpriteRegistry sprites;
  // The constructor fills these pointers; the components belong to their scene objects and are not
  // deleted here.
  ObjectPoolManager* pools = nullptr;
  AnimationManager* animations = nullptr;
  GameData* data = nullptr;
  DeckManager* deck = nullptr;
  SpriteReferences* spriteReferences = nullptr;
  GameEngine* engine = nullptr;
  std::vector<std::string> logLines;

  CardsScene() {
    rt.SetContext(std::make_unique<MatchContext>());
    // The callback holds `this`, so the destructor must remove it, and the scene must not be
    // copied or moved.
    logId_ = Log::AddCallback([this](LogLevel, const std::string& message, const std::string&) {
      logLines.push_back(message);
    });
    for (const char* key : {"GOLD", "VP", "ATTACK", "CULTURE", "DURABILITY", "INCOME", "shield", "damageMagnet",
                            "abilityBonus", "defaultStatFrame", "notFound"})
      sprites.Declare(key);
    // Templates are registered before a test can instantiate them by name.
    CardTemplates::Register(rt);
    HighlightTemplates::Register(rt);
    rt.RegisterTemplate("Burst", [](SceneObject& root) { root.AddComponent<ParticleEffect>()->duration = 0.5f; });
    SceneObject* managers = rt.CreateObject("Managers");
    pools = managers->AddComponent<ObjectPoolManager>();
    pools->cardTemplate = CardTemplates::CARD;
    pools->statTemplate = CardTemplates::STAT;
    pools->floatingTextTemplate = CardTemplates::FLOATING_TEXT;
    animations = managers->AddComponent<AnimationManager>();
    data = managers->AddComponent<GameData>();
    deck = managers->AddComponent<DeckManager>();
    spriteReferences = managers->AddComponent<SpriteReferences>();
    spriteReferences->registry = &sprites;
    // The engine's own start builds a match; these tests only need its fields.
    SceneObject* engineObject = rt.CreateObject("Engine");
    // Switched off before the component is added, so that the frame run below does not start the
    // engine.
    engineObject->SetActive(false);
    engine = engineObject->AddComponent<GameEngine>();
    // One frame gives the managers the chance to start before the test body runs.
    host.RunFrame();
  }
  ~CardsScene() { Log::RemoveCallback(logId_); }

  // Matches any part of a collected message, whatever its level.
  bool Logged(const std::string& text) const {
    for (const auto& line : logLines)
      if (line.find(text) != std::string::npos) return true;
    return false;
  }

  static void BuildStat(SceneObject& root) { CardTemplates::BuildStat(root); }

 private:
  int logId_ = 0;
};

}  // namespace korvath::testing
