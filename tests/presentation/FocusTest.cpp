/*
 * Puts focus rings and target arrows into a small scene with three cards and checks the steps they
 * queue as well as how the objects look afterwards. The ring tests hand a fresh root action to the
 * focus manager, may read the children it received, and then run frames until the chain or a fixed
 * time has passed. The manager keeps its current rings between calls, so successive calls inside
 * one test build on each other. The arrow tests work without a chain and step the clock to points
 * just before and after each expected change.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/presentation/PresentationScene.h"

using namespace korvath;
using namespace korvath::presentationtest;

namespace {

// The children of a node as "action" (a step still to run) or "tween" (waits for a tween).
std::string Shape(const PendingAction* node) {
  // A child with both an action and a tween reads as "action", and one with neither as "done". A
  // node without children gives "", which is how a call that queued nothing shows up.
  std::string shape;
  for (const auto& child : node->childActions) {
    if (!shape.empty()) shape += " ";
    shape += child->action ? "action" : child->tween ? "tween" : "done";
  }
  return shape;
}

// Members are initialised in the order they are written, so the scene has to stay first: the focus
// manager, the board and the cards are all taken from it.
class FocusTest : public ::testing::Test {
 protected:
  PresentationScene scene;
  FocusManager& focus = *scene.focus;
  SceneObject* board = PresentationScene::Layer(scene.menuCanvas, "Board");
  Card* a = scene.MakeCard(board, {-200, 0}, "a");
  Card* b = scene.MakeCard(board, {0, 0}, "b");
  Card* c = scene.MakeCard(board, {200, 0}, "c");
  const float pause = AnimationManager::ABILITY_FOCUS_PAUSE_DELAY();

  // Seconds until the chain under a fresh root completes.
  double RunToEnd(PendingAction* root) {
    // Waits for this root and for every other root action too, so work left over from an earlier
    // call counts towards the result. The wait is cut off once more than 10 seconds of scene time
    // have passed, so a stuck chain shows up as a far too large number instead of a hang.
    double start = scene.rt.time().time;
    while (AnimationManager::IsActionActive(root) || !scene.animations->rootPendingActions().empty()) {
      scene.host.RunFrame();
      if (scene.rt.time().time - start > 10) break;
    }
    return scene.rt.time().time - start;
  }
  std::vector<FocusRing*> Rings() const { return scene.rt.root().GetComponentsInChildren<FocusRing>(); }
};

TEST_F(FocusTest, CardRingsChangeOnlyWhatDiffersAndPauseOnANewCard) {
  struct Step {
    const char* name;
    Card* primary;
    std::vector<Card*> secondaries;
    bool forcePause;
    const char* shape;
  };
  // The order of the rows matters, because each starts with the rings the row before left behind.
  // A new ring adds two tweens: the first row has four for the rings on a and b, then one action
  // for the pause. The second row finds both rings in place and queues nothing, and the third
  // queues the pause alone.
  const Step steps[] = {
      {"first highlight", a, {b}, false, "tween tween tween tween action"},
      {"same card, same targets", a, {b}, false, ""},
      {"same card, forced pause", a, {b}, true, "action"},
      {"same card, new target", a, {c}, false, "tween action tween tween"},
      {"another card", b, {c}, false, "action tween action tween tween action"},
  };
  for (const Step& s : steps) {
    // A new root for each step keeps the children of earlier steps out of the shape.
    PendingAction* invoker = AnimationManager::GetNewRootAction();
    focus.FocusCards(invoker, s.primary, s.secondaries, pause, s.forcePause);
    // The shape is taken before any frame runs, while the children are still as FocusCards queued
    // them.
    EXPECT_EQ(Shape(invoker), s.shape) << s.name;
    // The chain must finish before the rings are counted, as a replaced ring stays in the scene
    // while it fades.
    RunToEnd(invoker);
    ASSERT_TRUE(focus._focusRing) << s.name;
    EXPECT_EQ(focus._focusRing->source.Get(), &s.primary->gameObject()) << s.name;
    ASSERT_EQ(focus._secondaryFocusRings.size(), s.secondaries.size()) << s.name;
    EXPECT_EQ(focus._secondaryFocusRings[0]->source.Get(), &s.secondaries[0]->gameObject()) << s.name;
    // Counts the rings in the whole scene, not those the manager holds, so an old ring that was
    // let go but not destroyed would make the number too high.
    EXPECT_EQ(Rings().size(), 1 + s.secondaries.size()) << s.name;
  }
}

TEST_F(FocusTest, TheFirstHighlightLingersForThePauseAndAMoveWaitsTheEndDelayFirst) {
  PendingAction* first = AnimationManager::GetNewRootAction();
  focus.FocusCards(first, a, {}, pause, false);
  // The two times add up, so the pause starts only after the ring has faded in.
  EXPECT_NEAR(RunToEnd(first), AnimationManager::FOCUS_ON_DURATION() + pause, 0.05);

  // The ring on a is still there, so this call is a move. Its total is the end delay plus the
  // pause, with no extra share for the fades of the old and new ring.
  PendingAction* moved = AnimationManager::GetNewRootAction();
  focus.FocusCards(moved, b, {}, pause, false);
  EXPECT_NEAR(RunToEnd(moved), AnimationManager::ABILITY_END_DELAY() + pause, 0.05);
}

TEST_F(FocusTest, RingsFitTheirKind) {
  // The factor is the ring's size divided by its source's size, per axis. The start scale holds
  // right after creation, while the alpha is the one reached a second later.
  struct Case {
    const char* name;
    bool primary, pulse, overStat;
    Vec2 factor;
    const char* sprite;
    ColorEnum color;
    float alpha;
    float startScale;
  };
  const Case cases[] = {
      {"primary", true, false, false, {1.13f, 1.34f}, "ring", ColorEnum::Focus, 1, 3},
      {"secondary", false, false, false, {1.15f, 1.15f}, "ring", ColorEnum::SecondaryFocus, 0.75f, 2},
      {"pulse over a card", true, true, false, {1.25f, 1.25f}, "ring", ColorEnum::SecondaryFocus, 1, 1.25f},
      {"pulse over a stat", false, true, true, {1.25f, 1.25f}, "thinRing", ColorEnum::SecondaryFocus, 0.75f, 1.25f},
  };
  for (const Case& k : cases) {
    SceneObject* source = &a->gameObject();
    // The stat takes the card's place as the source, so both the expected position and the
    // expected size come from the stat.
    if (k.overStat) source = &Stat::AddStat(board, 2, "GOLD", std::nullopt, "", StatSize::SIZE_CARD_STAT)->gameObject();
    // A pulse gets no invoker and so holds up no chain; the other rings must add exactly two
    // children to theirs.
    PendingAction* invoker = k.pulse ? nullptr : AnimationManager::GetNewRootAction();
    FocusRing* ring = FocusRing::FocusOn(invoker, source, k.primary, k.pulse);
    SceneObject& object = ring->gameObject();
    EXPECT_EQ(object.parent(), FocusManager::GetFocusParent()) << k.name;
    EXPECT_EQ(object.position(), source->position()) << k.name;
    EXPECT_NEAR(object.size().x, source->size().x * k.factor.x, 0.01) << k.name;
    EXPECT_NEAR(object.size().y, source->size().y * k.factor.y, 0.01) << k.name;
    EXPECT_EQ(ring->image->sprite, k.sprite) << k.name;
    // The ring starts fully transparent, as the next check shows, so its alpha is set to 1 here to
    // compare the colour alone.
    EXPECT_EQ(ring->image->color.WithAlpha(1), ColorEnumHelper::ColorEnumToColor(k.color)) << k.name;
    EXPECT_EQ(ring->image->color.a, 0) << k.name;
    EXPECT_EQ(object.localScale.x, k.startScale) << k.name;
    EXPECT_EQ(invoker ? invoker->childActions.size() : 0u, k.pulse ? 0u : 2u) << k.name;
    scene.host.RunSeconds(1);
    EXPECT_NEAR(ring->image->color.a, k.alpha, 0.01) << k.name;
    // The scale of a pulse is left out because it keeps changing; the other rings must have
    // settled at 1.
    if (!k.pulse) {
      EXPECT_EQ(object.localScale.x, 1) << k.name;
    }
    EXPECT_TRUE(ring->tweens[0]->IsActive() == k.pulse) << k.name;  // a pulse loops on
    // The tween and a weak reference are taken before the removal, since the ring itself can't be
    // asked afterwards. The tween has to stop at once, while the object is gone only after the
    // next frame.
    TweenPtr scale = ring->tweens[0];
    Ref<FocusRing> alive(ring);
    ring->RemoveFocusImmediately();
    EXPECT_FALSE(scale->IsActive()) << k.name;
    scene.host.RunFrame();
    EXPECT_FALSE(alive) << k.name;
  }
}

TEST_F(FocusTest, ClearingFadesEveryRingOutThenDestroysIt) {
  PendingAction* empty = AnimationManager::GetNewRootAction();
  // With no rings to fade, clearing must leave the root empty.
  focus.ClearCardFocus(empty);
  EXPECT_TRUE(empty->childActions.empty());
  EXPECT_TRUE(focus._secondaryFocusRings.empty());

  focus.FocusCards(AnimationManager::GetNewRootAction(), a, {b, c}, pause, false);
  scene.host.RunSeconds(1);
  std::vector<FocusRing*> rings = Rings();
  ASSERT_EQ(rings.size(), 3u);
  PendingAction* clear = AnimationManager::GetNewRootAction();
  focus.ClearCardFocus(clear);
  // The manager lets go of its rings as soon as the clear is queued, although the objects live on
  // until their fade ends.
  EXPECT_FALSE(focus._focusRing);
  EXPECT_TRUE(focus._secondaryFocusRings.empty());
  scene.host.RunSeconds(AnimationManager::FOCUS_OFF_DURATION() / 2);
  EXPECT_EQ(Rings().size(), 3u);
  EXPECT_LT(rings[0]->image->color.a, 1);
  // Together with the first wait this makes one and a half fade durations. The pointers in rings
  // are dead from here on, so only a new search may be used.
  scene.host.RunSeconds(AnimationManager::FOCUS_OFF_DURATION());
  EXPECT_TRUE(Rings().empty());
}

TEST_F(FocusTest, ABouncingArrowAimsAfterItsDelayUnlessRemovedOrHidden) {
  SceneObject* target = board->CreateChild("Target");
  target->SetSize({100, 60});
  target->SetLocalPosition({100, 50});
  FocusArrow* arrow = FocusArrow::ShowArrowAt(target, 0.5f, 0, 0);
  Ref<FocusArrow> alive(arrow);
  EXPECT_EQ(arrow->gameObject().parent(), FocusManager::GetFocusParent());
  EXPECT_FALSE(arrow->image->enabled());
  // 0.4 seconds is short of the 0.5 second delay, so the arrow is still waiting when it gets
  // hidden.
  scene.host.RunSeconds(0.4);
  arrow->Hide();  // pauses the delay
  scene.host.RunSeconds(1);
  EXPECT_FALSE(arrow->image->enabled());
  arrow->Unhide();  // the delay starts over
  // Had the delay merely gone on, 0.4 + 0.4 = 0.8 seconds would have been enough to show the
  // arrow. It stays hidden, and appears once 0.6 seconds have passed since Unhide.
  scene.host.RunSeconds(0.4);
  EXPECT_FALSE(arrow->image->enabled());
  scene.host.RunSeconds(0.2);
  EXPECT_TRUE(arrow->image->enabled());
  // Aimed 10 units above the target's bottom edge, then bouncing by (-25, -25) from there.
  Vec2 spot = target->position() + Vec2{0, -30 + 10};
  Vec2 at = arrow->gameObject().position();
  // The exact moment within the bounce is not fixed, so the check allows the whole range from 25
  // to 50 units left of the spot. Equal offsets in x and y show that the arrow moves along the
  // diagonal.
  EXPECT_LE(at.x, spot.x - 25 + 0.01f);
  EXPECT_GE(at.x, spot.x - 50 - 0.01f);
  EXPECT_NEAR(at.x - spot.x, at.y - spot.y, 0.01);

  FocusArrow* early = FocusArrow::ShowArrowAt(target, 0.5f, 0, 0);
  Ref<FocusArrow> earlyAlive(early);
  // Held separately so that the delay can still be asked after Remove has taken the arrow away.
  TweenPtr delay = early->_tween;
  early->Remove();
  EXPECT_FALSE(delay->IsActive());
  scene.host.RunFrame();
  EXPECT_FALSE(earlyAlive);

  FocusArrow* orphan = FocusArrow::ShowArrowAt(target, 0.2f, 0, 0);
  scene.rt.Destroy(target);
  scene.host.RunSeconds(0.5);
  EXPECT_FALSE(orphan->image->enabled());  // its target went first: never aimed
  arrow->Remove();
  orphan->Remove();
}

TEST_F(FocusTest, ATrailArrowFliesInAlongItsPathWithItsTrail) {
  focus.focusArrowTemplate = "TrailArrow";
  SceneObject* target = board->CreateChild("Target");
  target->SetSize({100, 60});
  FocusArrow* arrow = FocusArrow::ShowArrowAt(target, 0, 20, 0);
  // The delay is 0 here, so two frames are enough for the flight and its trail to begin.
  scene.host.RunFrames(2);
  EXPECT_TRUE(arrow->particles->isPlaying());
  scene.host.RunSeconds(1.2);
  // Converted into the focus parent's space because the arrow's local position is compared. The
  // target's bottom edge is 30 below its centre; 10 up from there gives -20, and the 20 passed to
  // ShowArrowAt moves the spot sideways.
  Vec2 spot = FocusManager::GetFocusParent()->InverseTransformPoint(target->position()) + Vec2{20, -20};
  Vec2 start = spot - Vec2{100, 100};
  // At this moment the arrow is 94 units across but only 57 up from the start, so it does not
  // follow the straight diagonal.
  EXPECT_NEAR(arrow->gameObject().localPosition().x, start.x + 94, 1);
  EXPECT_NEAR(arrow->gameObject().localPosition().y, start.y + 57, 1);
  scene.host.RunSeconds(0.95);  // after the second between loops: from the start again
  EXPECT_LT((arrow->gameObject().localPosition() - start).Length(), 40);
  EXPECT_TRUE(arrow->particles->isPlaying());
  EXPECT_TRUE(arrow->_tween->IsActive());
  arrow->Remove();
}

}  // namespace
