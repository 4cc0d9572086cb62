#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/HeadlessMatch.h"
#include "cards/Card.h"
#include "cards/District.h"
#include "cards/GameData.h"
#include "cards/Player.h"
#include "cards/ResourcePool.h"
#include "cards/Stat.h"
#include "engine/DrawPool.h"
#include "engine/GameEngine.h"
#include "opponents/AIPlayer.h"
#include "platform/audio/SilentAudioDevice.h"
#include "platform/host/HeadlessHost.h"
#include "platform/runtime/Log.h"
#include "platform/sprites/SpriteRegistry.h"
#include "scene/LocalMatch.h"
#include "tests/SourceTables.h"

namespace korvath::aitest {

// The real match scene with the game's own tables, started and waiting for the first draft
// picks, with the computer player on the other seat (network player 1). Nothing else plays:
// tests arrange the board and ask the computer.
class AIScene : public ::testing::Test {
 protected:
  static constexpr double kFrame = 60;  // seconds: every animation ends within a frame

  AIScene() {
    IAudioDevice::SetCurrent(&audio);
    logId = Log::AddCallback([this](LogLevel, const std::string& m, const std::string&) { lines.push_back(m); });
  }
  ~AIScene() override {
    match.reset();
    Log::RemoveCallback(logId);
    IAudioDevice::SetCurrent(nullptr);
  }

  void SetUp() override {
    tables = test::SourceTables();
    ASSERT_TRUE(tables);
    LocalMatch::Options options;
    options.kind = LocalMatchKind::Watch;
    options.tables = tables->cardsAndRivals;
    options.botNamesTable = tables->botNames;
    options.seed = 5;
    match = std::make_unique<LocalMatch>(host.runtime(), sprites, options);
    me()->AddAI(AIPlayer::AI_HARD, std::nullopt);
    match->Start();
    for (int i = 0; i < 100 && !(engine().state == StateEnum::STATE_PLACING && !engine().inputBlocked()); ++i) Step();
    ASSERT_EQ(engine().state, StateEnum::STATE_PLACING);
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      host.clock().Advance(kFrame);
      host.runtime().Tick(kFrame);
    }
  }

  GameEngine& engine() const { return match->engine(); }
  Player* me() const { return engine().GetPlayerByLocation(1); }
  Player* them() const { return engine().GetPlayerByLocation(0); }
  AIPlayer& ai() const { return *me()->GetComponent<AIPlayer>(); }

  // A card of the table, placed in the player's district.
  Card* Place(Player* player, const std::string& id) {
    Card* card = Loose(id);
    card->gameObject().SetParent(&player->district->gameObject(), false);
    card->SetPlayer(player);
    card->SetPlaced(true);
    return card;
  }
  // A card of the table held by nobody: it costs its gold and one per resource cost.
  Card* Loose(const std::string& id) {
    Card* card = GameData::instance->CreateCard(id);
    made.emplace_back(card);
    return card;
  }
  void ClearDistrict(Player* player) {
    for (Card* card : player->district->GetCards()) card->gameObject().SetParent(nullptr, false);
  }
  void SetGold(Player* player, int gold) { player->gold->Set(nullptr, gold); }

  AIPlayer::PlayerStats Stats(Player* player, const AIPlayer::CardList& choices = {}) const {
    return AIPlayer::GetPlayerStats(*player, choices);
  }

  // Entries of the replay log sent by the player's seat.
  int InputsOf(Player* player) const {
    int count = 0;
    for (const auto& entry : engine().replayLog.log)
      if (entry.d.t == RemoteCallType::TYPE_SWIPE && entry.pnid == player->netID()) ++count;
    return count;
  }

  std::vector<std::string> LinesWith(const std::string& text) const {
    std::vector<std::string> found;
    for (const std::string& line : lines)
      if (line.find(text) != std::string::npos) found.push_back(line);
    return found;
  }

  HeadlessHost host;
  SilentAudioDevice audio{host.clock()};
  SpriteRegistry sprites;
  const MatchTables* tables = nullptr;
  std::unique_ptr<LocalMatch> match;
  std::vector<Ref<Card>> made;
  std::vector<std::string> lines;
  int logId = 0;
};

}  // namespace korvath::aitest
