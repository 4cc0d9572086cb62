#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/AutoSeats.h"
#include "app/HeadlessMatch.h"
#include "cards/Card.h"
#include "cards/District.h"
#include "cards/Player.h"
#include "engine/DrawPool.h"
#include "engine/GameEngine.h"
#include "engine/MatchContext.h"
#include "opponents/EmoteUI.h"
#include "platform/ui/Text.h"
#include "platform/audio/SilentAudioDevice.h"
#include "platform/host/HeadlessHost.h"
#include "platform/runtime/Log.h"
#include "platform/sprites/SpriteRegistry.h"
#include "scene/LocalMatch.h"
#include "scripted/CampaignLevel.h"
#include "scripted/CampaignManager.h"
#include "shell/MainMenuManager.h"
#include "tests/SourceTables.h"

namespace korvath::test {

// A campaign level's match on a headless runtime with the game's own tables, as the campaign road
// sets it up: the human seat (network player 0) on the game's random choices or a computer
// player, the other seat the level's computer. Time advances a minute a frame, so that every
// animation ends within the frame it runs out in. The computer's speech bubbles are collected.
class CampaignMatch : public ::testing::Test {
 protected:
  CampaignMatch() {
    IAudioDevice::SetCurrent(&audio);
    logId = Log::AddCallback([this](LogLevel level, const std::string& m, const std::string&) {
      lines.push_back(m);
      if (level == LogLevel::Warning) warnings.push_back(m);
      if (level >= LogLevel::Error || m.rfind("<color=red>", 0) == 0) errors.push_back(m);
    });
  }
  ~CampaignMatch() override {
    match.reset();
    Log::RemoveCallback(logId);
    IAudioDevice::SetCurrent(nullptr);
  }

  // Builds the level's match; Start() opens its room. Without autoSeats the human seat waits for
  // StepToTurn's picks.
  void Make(const std::string& levelID, int seed, SeatKind human = SeatKind::Random, bool autoSeats = true) {
    const MatchTables* tables = test::SourceTables();
    ASSERT_TRUE(tables);
    LocalMatch::Options options;
    options.kind = LocalMatchKind::Watch;
    options.tables = tables->cardsAndRivals;
    options.botNamesTable = tables->botNames;
    options.seed = seed;
    options.campaignLevelID = levelID;
    match = std::make_unique<LocalMatch>(host.runtime(), sprites, options);
    ASSERT_NE(engine().campaignLevel, nullptr) << levelID;
    AutoSeats::AddComputerPlayers(engine(), {human, SeatKind::Random});
    if (autoSeats) match->menu().gameObject().AddComponent<AutoSeats>();
  }

  void Start() { match->Start(); }

  void Step() {
    host.clock().Advance(60);
    host.runtime().Tick(60);
    Heard();
  }

  // What the computer has said so far: the bubbles that came up beside its side (each lives a
  // few seconds, less than a frame here).
  const std::vector<std::string>& Heard() {
    for (EmoteUI* bubble : match->runtime().root().GetComponentsInChildren<EmoteUI>()) {
      if (std::any_of(seenBubbles.begin(), seenBubbles.end(), [bubble](const Ref<EmoteUI>& seen) { return seen.Get() == bubble; }))
        continue;
      seenBubbles.emplace_back(bubble);
      EXPECT_EQ(bubble->gameObject().parent(), &computer()->gameObject()) << bubble->text->text;
      emotes.push_back(bubble->text->text);
    }
    return emotes;
  }

  // Steps until the moment has come; false when it does not within the frames.
  bool StepUntil(const std::function<bool()>& moment, int maxFrames = 2000) {
    for (int frame = 0; frame < maxFrames; ++frame) {
      if (moment()) return true;
      Step();
    }
    return moment();
  }

  // Steps, the human picking at random and sacrificing at random, until the drafting turn of the
  // turn count is open; false when it does not come.
  bool StepToTurn(int turn) {
    for (int frame = 0; frame < 2000; ++frame) {
      if (Drafting() && human()->pendingCardSelection == Direction::NONE) {
        if (engine().turnsTaken == turn) return true;
        human()->BuyRandomCard();
      } else if (engine().state == StateEnum::STATE_COMBAT && !engine().inputBlocked() && !human()->DoneWithCombat()) {
        human()->SacrificeRandomCards();
      }
      Step();
    }
    return false;
  }

  // A drafting turn is open: the pools are dealt and input is taken.
  bool Drafting() const {
    return engine().state == StateEnum::STATE_PLACING && !engine().inputBlocked() && human()->currentDrawPool &&
           !human()->currentDrawPool->GetCards().empty();
  }

  GameEngine& engine() const { return match->engine(); }
  const CampaignLevel& level() const {
    return *CampaignManager::instance->GetCampaignLevelByID(engine().campaignLevel->levelID());
  }
  Player* human() const { return engine().netPlayer0(); }
  Player* computer() const { return engine().netPlayer1(); }

  static std::vector<std::string> IDs(const std::vector<Card*>& cards) {
    std::vector<std::string> ids;
    for (const Card* card : cards) ids.push_back(card->cardID);
    return ids;
  }
  std::vector<std::string> DistrictIDs(const Player* player) const { return IDs(player->district->GetCards()); }

  HeadlessHost host;
  SilentAudioDevice audio{host.clock()};
  SpriteRegistry sprites;
  std::unique_ptr<LocalMatch> match;
  std::vector<std::string> emotes;
  std::vector<Ref<EmoteUI>> seenBubbles;
  std::vector<std::string> errors;
  std::vector<std::string> warnings;
  std::vector<std::string> lines;  // every log line
  int logId = 0;
};

}  // namespace korvath::test
