// The second round's start in the window: each side's city is shown, four of its cards go into the
// district and the rest are put away; then the screen rests for a pause before the round goes on.
#include <gtest/gtest.h>

#include "DesktopTestSupport.h"
#include "app/HeadlessMatch.h"
#include "app/WindowMatch.h"
#include "cards/Card.h"
#include "cards/Player.h"
#include "engine/AnimationManager.h"
#include "engine/GameEngine.h"
#include "platform/desktop/CanvasRenderer.h"
#include "platform/runtime/SceneObject.h"
#include "tests/SourceTables.h"

using namespace korvath;
using namespace korvath::test;

namespace {

constexpr double kFrame = 1.0 / 30;

// Whether every card left in the side's city is under its parent.
bool CityUnder(const Player& player, const SceneObject* parent, bool all) {
  bool any = false, every = true;
  for (const Ref<Card>& card : player.cityDiscards) {
    if (!card) continue;
    const bool under = card->gameObject().parent() == parent;
    any = any || under;
    every = every && under;
  }
  return all ? every && !player.cityDiscards.empty() : any;
}

TEST(CityRefillPauseTest, TheScreenRestsForAPauseOnceTheCityIsPutAway) {
  DesktopOptions options;
  options.sound = false;
  std::unique_ptr<DesktopHost> host = MakeHost(options);
  ASSERT_TRUE(host);
  const MatchTables* tables = test::SourceTables();
  ASSERT_TRUE(tables);
  WindowMatch match(*host, *tables, LocalMatchKind::Watch, 7);
  GameEngine& engine = match.match().engine();
  std::vector<Player*> sides{engine.GetPlayerByLocation(0), engine.GetPlayerByLocation(1)};

  auto runUntil = [&](const std::function<bool()>& moment, double dt) {
    for (int frame = 0; frame < 20000 && !moment(); ++frame) host->RunFrame(dt);
    return moment();
  };
  ASSERT_TRUE(runUntil([&] { return engine.state == StateEnum::STATE_COMBAT; }, 0.25));
  // The cities on show beside their sides, then put away again.
  ASSERT_TRUE(runUntil(
      [&] {
        return engine.currentRound == 1 && (CityUnder(*sides[0], &sides[0]->gameObject(), false) ||
                                            CityUnder(*sides[1], &sides[1]->gameObject(), false));
      },
      kFrame));
  ASSERT_TRUE(runUntil(
      [&] {
        return CityUnder(*sides[0], sides[0]->offscreenCards.Get(), true) &&
               CityUnder(*sides[1], sides[1]->offscreenCards.Get(), true);
      },
      kFrame));

  // From the frame the last card is put away, frames as the window loop draws them: how long the
  // picture stays as it is.
  Runtime& runtime = host->runtime();
  CanvasRenderer& canvas = host->canvasRenderer();
  canvas.Prepare(runtime);
  host->Render();
  double still = 0;
  for (; still < 5; still += kFrame) {
    runtime.Tick(kFrame);
    if (canvas.Prepare(runtime)) break;
    host->Render();
  }
  EXPECT_GE(still, AnimationManager::PHASE_PAUSE_DELAY() - kFrame);
  EXPECT_LT(still, 5);  // and then the round goes on
}

}  // namespace
