/*
 * Runs the end of a round from scoring to the next round or the end of the game. Each test places
 * cards straight into the districts, ends the turn and lets a fixed span of time pass while each
 * frame's status line and phase are collected. The checks then ask what was shown at any time and
 * what state the match ended in.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "cards/Card.h"
#include "cards/District.h"
#include "cards/Stat.h"
#include "platform/ui/AlphaGroup.h"
#include "platform/ui/Text.h"
#include "presentation/PhaseDisplay.h"
#include "tests/scene/MatchSceneFixture.h"

using namespace korvath;
using namespace korvath::scenetest;

namespace {

// The end of a round, run on a one-device match that waits for its first picks, with districts
// built by the test. Every frame notes the status line and the phase.
class EndOfRoundTest : public MatchSceneFixture {
 protected:
  void SetUp() override {
    // The phase display is built and handed to the engine before the match starts, so that phases
    // are recorded from the beginning.
    SceneObject* banner = rt.CreateObject("Phases");
    phases = banner->AddComponent<PhaseDisplay>();
    phases->group = banner->AddComponent<AlphaGroup>();
    engine->phaseDisplay = phases;
    StartOfflineMatch();
    host.RunSeconds(20);
    ASSERT_EQ(engine->state, StateEnum::STATE_PLACING);
    // The handler is static and captures this fixture, so TearDown has to remove it before the
    // fixture is gone.
    GameEngine::handleGameOver = [this](GameResult result, const std::string&) { results.push_back(result); };
  }
  void TearDown() override { GameEngine::handleGameOver = nullptr; }

  // Puts a card into the district without playing it, so no cost or turn is involved. A knocked
  // out card gets heavy damage and the mark of having been discarded before the resolution.
  Card* Build(Player* owner, const std::string& id, bool knockedOut) {
    Card* card = data->CreateCard(id);
    card->SetPlayer(owner);
    card->gameObject().SetParent(&owner->district->gameObject(), false);
    card->SetPlaced(true);
    if (knockedOut) {
      card->damage = 100;
      card->discardedPreResolution = true;
    }
    return card;
  }

  void EndTurn(double seconds) {
    engine->EndTurn(AnimationManager::GetNewRootAction());
    Run(seconds);
  }

  void Run(double seconds) {
    // 60 frames stand for a second, so 90 seconds are 5400 frames. Messages come and go within the
    // span, hence the look at each one.
    for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
      host.RunFrame();
      if (engine->statusText) messages.insert(engine->statusText->text);
      shownPhases.insert(phases->currentPhase);
    }
  }

  // Counts district and deck together, because a ruined card may have moved on by the time the
  // next round has begun.
  static int Ruins(Player* player) {
    int n = 0;
    for (Card* card : player->district->GetCards()) n += card->type == Card::TYPE_RUINS;
    for (Card* card : player->GetDeckCards()) n += card->type == Card::TYPE_RUINS;
    return n;
  }

  PhaseDisplay* phases = nullptr;
  std::vector<GameResult> results;
  std::set<std::string> messages;
  std::set<int> shownPhases;
};

TEST_F(EndOfRoundTest, ARoundEndsWithOneKnockedOutCardRuinedPerDistrictAndTheNextRound) {
  for (Player* player : engine->orderedPlayers()) {
    // Two knocked out cards per side, so that ruining exactly one is a real choice.
    Build(player, "phalanx", true);
    Build(player, "knight", true);
    Build(player, "theatre", false);
  }
  int round = engine->currentRound;
  EndTurn(90);
  EXPECT_TRUE(messages.count("One knocked out card is ruined"));
  EXPECT_FALSE(messages.count("No card can be ruined!"));
  EXPECT_TRUE(shownPhases.count(PhaseDisplay::SCORE));
  EXPECT_TRUE(shownPhases.count(PhaseDisplay::RESTORE));
  for (Player* player : engine->orderedPlayers()) EXPECT_EQ(Ruins(player), 1);
  EXPECT_EQ(engine->currentRound, round + 1);
  EXPECT_FALSE(engine->gameOver);
  EXPECT_TRUE(results.empty());
}

TEST_F(EndOfRoundTest, TheNoRuinsRuleSparesBothDistricts) {
  for (Player* player : engine->orderedPlayers()) Build(player, "phalanx", true);
  // The rule is set for one player only, yet neither district may get a ruin.
  engine->netPlayer1()->noRuins = true;  // either side's rule holds for both
  EndTurn(90);
  EXPECT_TRUE(messages.count("No card can be ruined!"));
  EXPECT_FALSE(messages.count("One knocked out card is ruined"));
  for (Player* player : engine->orderedPlayers()) EXPECT_EQ(Ruins(player), 0);
}

TEST_F(EndOfRoundTest, TheFinalRoundEndsTheGameAfterScoringWithoutRestoring) {
  for (Player* player : engine->orderedPlayers()) Build(player, "phalanx", true);
  Build(engine->GetLocalPlayer(), "theatre", false);  // 2 culture: the local side wins
  // The final round is set by hand instead of being played up to. Gold is made worthless so that
  // culture alone decides the winner.
  engine->cityFull = true;
  engine->currentRound = 3;
  engine->round.vpPerGold = 0;
  EndTurn(40);
  EXPECT_TRUE(engine->gameOver);
  // Comparing the whole list also proves that the result was reported exactly once.
  EXPECT_EQ(results, std::vector<GameResult>{GameResult::WON});
  EXPECT_EQ(engine->state, StateEnum::STATE_POSTGAME);
  EXPECT_FALSE(shownPhases.count(PhaseDisplay::RESTORE));
  for (Player* player : engine->orderedPlayers()) EXPECT_EQ(Ruins(player), 0);
}

}  // namespace
