/*
 * Follows flying icons and floating texts from their start to their return to the pool. Delays and
 * movement run as actions of the AnimationManager, so the tests run the host to given moments and
 * check position, sound, trail and pool at each. The layer comes from the canvas shown at the
 * start, and while catching up the same steps have to finish in a fraction of the time.
 */
#include <gtest/gtest.h>

#include "tests/presentation/PresentationScene.h"

using namespace korvath;
using namespace korvath::presentationtest;

namespace {

class FlyingIconTest : public ::testing::Test {
 protected:
  PresentationScene scene;
  AudioManager* audio = scene.MakeAudio();

  // No parent is given, so the icon lands on the layer of the canvas shown at this moment;
  // ShowMatch has to come before it.
  Stat* NewStat() {
    Stat* stat = Stat::AddStat(nullptr, 3, "GOLD", std::nullopt, "", StatSize::SIZE_FLYING);
    stat->trailTemplate = "Burst";
    return stat;
  }
  int Parked(PoolType type) const { return scene.pools->pools.at(type).inPool(); }
  // Runs frames until `seconds` after `since` (runtime time).
  void RunUntil(double since, double seconds) { scene.host.RunSeconds(since + seconds - scene.rt.time().time); }
};

TEST_F(FlyingIconTest, AFlightStartsTrailsWhooshesLandsAndReleasesOnTime) {
  Stat* stat = NewStat();
  PendingAction* invoker = AnimationManager::GetNewRootAction();
  // Negative until the start callback has run, since any runtime time from 0 up could be a real
  // start.
  double started = -1;
  bool afterLanding = false;
  const double t0 = scene.rt.time().time;
  FlyingIconManager::FlyIcon(invoker, stat, {-300, 0}, {300, 100}, 0.5f, 1.0f,
                             [&] { started = scene.rt.time().time; });
  // Queued under the same invoker after the flight, so it runs once the flight has ended and marks
  // the landing.
  AnimationManager::AddAction([&](PendingAction*) { afterLanding = true; }, invoker);
  EXPECT_EQ(stat->gameObject().parent(), scene.flying->menuIconParent.Get());
  // The icon is put at its starting point at once, although the flight itself waits 0.5 s.
  EXPECT_EQ(stat->gameObject().position(), Vec2(-300, 0));

  struct Moment {
    double at;
    bool moving, trail, swoosh, landed;
  };
  // A delay of 0.5 s and a flight of 1.0 s put the landing at 1.5 s. The moments lie on either
  // side of each event: start at 0.5, trail by 1.05, swoosh by 1.25, landing before 1.6.
  const Moment moments[] = {
      {0.45, false, false, false, false}, {0.6, true, false, false, false}, {1.05, true, true, false, false},
      {1.25, true, true, true, false},    {1.6, true, true, true, true},
  };
  // Counted with the icon already taken out, so its release adds exactly one.
  int parked = Parked(PoolType::STAT);
  for (const Moment& m : moments) {
    RunUntil(t0, m.at);
    EXPECT_EQ(started >= 0, m.moving) << m.at;
    if (m.moving) {
      EXPECT_NEAR(started - t0, 0.5, 0.02) << m.at;
    }
    // After the landing the icon is back in the pool, so the trail is no longer judged.
    EXPECT_EQ(static_cast<bool>(stat->_trail) || m.landed, m.trail) << m.at;
    EXPECT_EQ(scene.audioDevice.Starts("swoosh"), m.swoosh ? 1 : 0) << m.at;
    EXPECT_EQ(afterLanding, m.landed) << m.at;
    EXPECT_EQ(Parked(PoolType::STAT), parked + (m.landed ? 1 : 0)) << m.at;
  }
}

TEST_F(FlyingIconTest, WhileCatchingUpAFlightEndsAtOnceAndStillReleases) {
  scene.ShowMatch(true);
  AnimationManager::CATCHING_UP = true;
  Stat* stat = NewStat();
  EXPECT_EQ(stat->gameObject().parent(), scene.flying->gameIconParent.Get());
  int parked = Parked(PoolType::STAT);
  FlyingIconManager::FlyIcon(AnimationManager::GetNewRootAction(), stat, {0, 0}, {100, 0}, 0,
                             AnimationManager::MOVE_DURATION(), nullptr);
  // Three frames have to be enough here in place of the whole move duration. The release must
  // still run, or the icon would be missing from the pool.
  scene.host.RunFrames(3);
  EXPECT_EQ(Parked(PoolType::STAT), parked + 1);
  EXPECT_TRUE(scene.animations->rootPendingActions().empty());
}

TEST_F(FlyingIconTest, AnIconKeepsTheLayerItStartedOn) {
  scene.ShowMatch(true);
  Stat* stat = NewStat();
  FlyingIconManager::FlyIcon(nullptr, stat, {0, 0}, {100, 0}, 0, 0.5f, nullptr);
  // The canvas changes while the icon is under way; 0.3 s later it is still within its 0.5 s
  // flight and must be on the old layer, while new icons already get the menu's.
  scene.ShowMatch(false);
  scene.host.RunSeconds(0.3);
  EXPECT_EQ(stat->gameObject().parent(), scene.flying->gameIconParent.Get());
  EXPECT_EQ(FlyingIconManager::GetIconParent(), scene.flying->menuIconParent.Get());
}

TEST_F(FlyingIconTest, AFloatingTextRisesFadesAndReturnsToItsPool) {
  struct Case {
    const char* name;
    bool catchingUp;
    double risen;  // seconds after Show: risen all the way (or nearly) and still fading
    double gone;   // seconds after Show: back in the pool
  };
  const Case cases[] = {{"normal speed", false, 1.95, 2.05}, {"catching up", true, 0.05, 0.25}};
  for (const Case& c : cases) {
    scene.ShowMatch(c.catchingUp);
    AnimationManager::CATCHING_UP = c.catchingUp;
    // Taken before the text is shown, so the moments of the case count from its very start.
    const double t0 = scene.rt.time().time;
    FloatingText::Show({50, 20}, "Tax!", ColorEnum::EnemyResource);
    scene.host.RunFrame();
    FloatingText* text = scene.rt.root().GetComponentInChildren<FloatingText>();
    ASSERT_NE(text, nullptr) << c.name;
    SceneObject* layer = c.catchingUp ? scene.flying->gameIconParent.Get() : scene.flying->menuIconParent.Get();
    EXPECT_EQ(text->gameObject().parent(), layer) << c.name;
    EXPECT_EQ(text->text->text, "Tax!");
    Color red = ColorEnumHelper::ColorEnumToColor(ColorEnum::EnemyResource);
    // Alpha is set to 1 on the text's side because the fade may have begun; just the colour is
    // compared.
    EXPECT_EQ(text->text->color.WithAlpha(1), red) << c.name;

    RunUntil(t0, c.risen);
    // Starting at y 20, the text rises by 35. The tolerance of 1 allows for a rise that is not
    // quite complete.
    EXPECT_NEAR(text->gameObject().position().y, 55, 1) << c.name;
    EXPECT_TRUE(text->gameObject().activeSelf()) << c.name;
    RunUntil(t0, c.gone);
    EXPECT_FALSE(text->gameObject().activeSelf()) << c.name;
    // Still 1 after the second case, so that case took the first text out again and did not add
    // another.
    EXPECT_EQ(scene.pools->pools.at(PoolType::FLOATING_TEXT).inPool(), 1) << c.name;
    EXPECT_TRUE(scene.animations->rootPendingActions().empty()) << c.name;
  }
}

}  // namespace
