/*
 * Drives tweens through a headless host one frame at a time and compares object positions, plain
 * variables and a log of callbacks with values worked out by hand. The fixture gives each test its
 * own host, runtime and object; tests that need another frame rate, seed or lifetime build a
 * further HeadlessHost themselves. Control runs from making a tween, through chained settings, to
 * RunFrames, which advances the tween and fires its callbacks. Most expectations are frame counts,
 * so they hold only at the stated rate: at 60 frames a second, 0.5 seconds is 30 frames. Linear
 * easing is set where a test checks a value part of the way.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/host/HeadlessHost.h"
#include "platform/tween/Tweens.h"

using namespace korvath;

namespace {

struct TestImage : Component {
  Color color{0.2f, 0.4f, 0.6f, 1};
};

struct TestAlphaGroup : Component {
  float alpha = 1;
};

// Destroys its object after the tweens have stepped, and kills the object's tweens while being
// destroyed, as widgets do.
struct KillsTweensOnDestroy : Component {
  // Points at the test's own variable, which must still exist when OnDestroy writes through it.
  int* killed;
  bool destroy = false;
  explicit KillsTweensOnDestroy(int* k) : killed(k) {}
  void LateUpdate() override {
    if (destroy) runtime().Destroy(&gameObject());
  }
  void OnDestroy() override { *killed = Tweens::KillTweensOf(&gameObject()); }
};

class TweenTest : public ::testing::Test {
 protected:
  // Members are initialised from top to bottom, so host must stay above rt, and rt above obj.
  HeadlessHost host;  // 60 frames a second
  Runtime& rt = host.runtime();
  SceneObject* obj = rt.CreateObject("obj");
  std::vector<std::string> log;

  // The callback copies the text but holds the fixture by pointer, so it may run only while the
  // fixture lives. One log shared by several callbacks is what lets tests check the order between
  // them.
  Tween::Callback Note(std::string what) {
    return [this, what] { log.push_back(what); };
  }
  // Places the object at the start before making the tween, because a tween takes its start value
  // from the object and not from an argument. With linear easing the expected position is simply
  // from + (to - from) * time / duration.
  TweenPtr Linear(float from, float to, float duration) {
    obj->anchoredPosition = {from, 0};
    TweenPtr t = Tweens::MoveAnchored(obj, {to, 0}, duration);
    t->SetEase(EaseType::Linear);
    return t;
  }
  float X() const { return obj->anchoredPosition.x; }
};

// The expected frame is (delay + duration) * fps, for example (0.25 + 0.5) * 60 = 45. Checking the
// frame before as well as the frame itself pins the end exactly, so rounding in the summed deltas
// must not make a tween finish one frame late.
TEST_F(TweenTest, FinishesInTheFrameWhoseDeltasReachItsDuration) {
  struct Case {
    int fps;
    float delay, duration;
    int frames;  // the frame in which the tween ends
  };
  for (Case c : {Case{60, 0, 0.5f, 30}, Case{50, 0, 0.5f, 25}, Case{30, 0, 0.5f, 15}, Case{60, 0.25f, 0.5f, 45},
                 Case{50, 0.2f, 0.2f, 20}}) {
    HeadlessHost h(c.fps);
    SceneObject* o = h.runtime().CreateObject("o");
    int kills = 0;
    TweenPtr t = Tweens::MoveAnchored(o, {10, 0}, c.duration);
    t->SetDelay(c.delay).OnKill([&] { ++kills; });
    h.RunFrames(c.frames - 1);
    EXPECT_TRUE(t->IsActive()) << c.fps << " fps, delay " << c.delay;
    EXPECT_LT(o->anchoredPosition.x, 10);
    h.RunFrame();
    EXPECT_FALSE(t->IsActive()) << c.fps << " fps, delay " << c.delay;
    EXPECT_EQ(o->anchoredPosition, Vec2(10, 0));
    EXPECT_EQ(kills, 1);
  }
}

// The last step still reports an update before the completion, hence three updates for three
// frames. A second OnKill adds a callback instead of replacing the first, and the two spare frames
// show that nothing fires again.
TEST_F(TweenTest, CallbacksRunInOrderAndOnlyOnce) {
  TweenPtr t = Linear(0, 10, 0.05f);  // three frames
  t->OnStart(Note("start")).OnUpdate(Note("update")).OnComplete(Note("complete")).OnKill(Note("kill"));
  t->OnKill(Note("kill2"));
  EXPECT_TRUE(log.empty());  // nothing before the first update
  host.RunFrames(5);
  EXPECT_EQ(log, (std::vector<std::string>{"start", "update", "update", "update", "complete", "kill", "kill2"}));
}

// Even with no duration the end value is not written on creation: X stays 0 until the manager next
// steps the tween, which leaves the caller time to chain callbacks.
TEST_F(TweenTest, ZeroDurationCompletesAtTheNextUpdate) {
  TweenPtr t = Linear(0, 10, 0);
  t->OnComplete(Note("complete")).OnKill(Note("kill"));
  EXPECT_TRUE(t->IsActive());
  EXPECT_EQ(X(), 0);
  host.RunFrame();
  EXPECT_FALSE(t->IsActive());
  EXPECT_EQ(X(), 10);
  EXPECT_EQ(log, (std::vector<std::string>{"complete", "kill"}));
}

// The 45 frames make 0.75 seconds: 0.5 of delay and 0.25 of movement. A start value read on
// creation would give 5 instead of 7. Elapsed leaves the delay out.
TEST_F(TweenTest, StartValuesAreReadWhenTheDelayEnds) {
  TweenPtr t = Linear(0, 10, 0.5f);
  t->SetDelay(0.5f);
  host.RunFrames(15);
  obj->anchoredPosition = {4, 0};  // moved by someone else while the tween waits
  host.RunFrames(30);
  EXPECT_NEAR(X(), 7, 1e-3f);  // half way from 4 to 10
  EXPECT_NEAR(t->Elapsed(), 0.25f, 1e-4f);
}

// Two loops of one second, so the tween ends at frame 120. At frame 90 the second loop is half
// done: Restart gives 5 again, while Incremental adds the 10 gained in the first loop and gives
// 15. Yoyo at frame 75 has come back a quarter of the way, 10 - 2.5 = 7.5, and it ends where it
// began.
TEST_F(TweenTest, LoopsShapeTheValueOverTime) {
  struct Case {
    LoopType type;
    int frames;
    float expected;
  };
  const Case cases[] = {
      {LoopType::Restart, 30, 5},      {LoopType::Restart, 90, 5},      {LoopType::Restart, 120, 10},
      {LoopType::Yoyo, 30, 5},         {LoopType::Yoyo, 60, 10},        {LoopType::Yoyo, 75, 7.5f},
      {LoopType::Yoyo, 120, 0},        {LoopType::Incremental, 90, 15}, {LoopType::Incremental, 120, 20},
  };
  for (const Case& c : cases) {
    HeadlessHost h;
    float value = 0;
    TweenPtr t = Tweens::To([&] { return value; }, [&](float v) { value = v; }, 10.0f, 1.0f);
    t->SetEase(EaseType::Linear).SetLoops(2, c.type);
    h.RunFrames(c.frames);
    EXPECT_NEAR(value, c.expected, 1e-3f) << "loop type " << static_cast<int>(c.type) << ", frame " << c.frames;
    EXPECT_EQ(t->IsActive(), c.frames < 120);
  }
}

// 10.75 / 0.5 = 21.5 loops. Counting from 0, the odd loops run backward, so loop 21 is half way
// from 10 to 0. With no overall end to jump to, Kill(true) takes the end of that loop, which is 0.
TEST_F(TweenTest, EndlessLoopsNeverComplete) {
  TweenPtr t = Linear(0, 10, 0.5f);
  t->SetLoops(-1, LoopType::Yoyo).OnComplete(Note("complete"));
  host.RunSeconds(10.75);  // half way through loop 21, a backward one
  EXPECT_TRUE(t->IsActive());
  EXPECT_NEAR(X(), 5, 1e-2f);
  EXPECT_TRUE(std::isinf(t->Duration()));
  t->Kill(true);  // the end of the running loop
  EXPECT_EQ(X(), 0);
  EXPECT_EQ(log, (std::vector<std::string>{"complete"}));
}

// Kill(true) jumps to the end value and runs the complete callbacks before the kill ones; a plain
// Kill leaves the object where it is, here at 5. Both rounds share one object, which Linear puts
// back at 0.
TEST_F(TweenTest, KillWithOrWithoutCompleting) {
  for (bool complete : {false, true}) {
    log.clear();
    TweenPtr t = Linear(0, 10, 1);
    t->OnComplete(Note("complete")).OnKill(Note("kill"));
    host.RunFrames(30);
    t->Kill(complete);
    EXPECT_FALSE(t->IsActive());
    EXPECT_EQ(log, (complete ? std::vector<std::string>{"complete", "kill"} : std::vector<std::string>{"kill"}));
    EXPECT_NEAR(X(), complete ? 10 : 5, 1e-3f);
    host.RunFrames(60);  // a dead tween does nothing more
    EXPECT_NEAR(X(), complete ? 10 : 5, 1e-3f);
    // Neither call may revive a dead tween or run its callbacks a second time, so the log keeps
    // its size.
    t->Kill(true);
    t->Restart();
    EXPECT_EQ(log.size(), complete ? 2u : 1u);
  }
}

// Completing skips the five seconds of delay without any frame being run, yet OnStart still comes
// before OnComplete, so code that pairs the two can rely on both.
TEST_F(TweenTest, CompletingATweenThatHasNotStartedRunsItsStart) {
  TweenPtr t = Linear(3, 10, 1);
  t->SetDelay(5).OnStart(Note("start")).OnComplete(Note("complete"));
  t->Kill(true);
  EXPECT_EQ(X(), 10);
  EXPECT_EQ(log, (std::vector<std::string>{"start", "complete"}));
}

TEST_F(TweenTest, CallbacksMayMakeAndKillTweensDuringTheUpdate) {
  SceneObject* other = rt.CreateObject("other");
  // Declared ahead of the callbacks that capture them by reference: later is still null when
  // first's OnUpdate is set, and must be assigned before the first frame runs.
  TweenPtr later, second;
  TweenPtr first = Linear(0, 10, 0.05f);
  first->OnUpdate([&] { later->Kill(); });
  first->OnComplete([&] {
    second = Tweens::MoveAnchored(obj, {20, 0}, 0.05f);
    second->SetEase(EaseType::Linear).OnKill(Note("second done"));
  });
  later = Tweens::MoveAnchored(other, {100, 0}, 1);  // runs after first in the frame
  later->OnKill(Note("later killed"));
  TweenPtr self = Tweens::ScaleY(obj, 3, 1);
  self->OnUpdate([&] { self->Kill(); });  // a tween may kill itself

  host.RunFrame();
  EXPECT_EQ(log, (std::vector<std::string>{"later killed"}));
  EXPECT_FALSE(self->IsActive());
  EXPECT_EQ(other->anchoredPosition, Vec2(0, 0));  // killed before its own step
  // Frame 3 completes first, whose callback makes second. Its own three steps are then frames 4 to
  // 6, so it is still active after frame 5 and done after frame 6.
  host.RunFrames(2);
  // An assertion that stops the test, since the lines below dereference second.
  ASSERT_TRUE(second);
  EXPECT_EQ(X(), 10);  // made in this update: it starts stepping next frame
  host.RunFrames(2);
  EXPECT_TRUE(second->IsActive());
  host.RunFrame();
  EXPECT_EQ(X(), 20);
  EXPECT_EQ(log.back(), "second done");
}

// The count covers the two tweens and the sequence, which is tied to the object by SetTarget
// alone. Tweens that are already dead are not counted, so the second call returns 0.
TEST_F(TweenTest, KillTweensOfKillsOnlyThatTargetsTweens) {
  SceneObject* other = rt.CreateObject("other");
  TweenPtr move = Tweens::Move(obj, {10, 10}, 1);
  TweenPtr scale = Tweens::Scale(obj, {2, 2}, 1);
  TweenPtr elsewhere = Tweens::Move(other, {10, 10}, 1);
  SequencePtr seq = Tweens::NewSequence();
  seq->AppendInterval(1).SetTarget(obj);
  host.RunFrame();
  EXPECT_EQ(Tweens::KillTweensOf(obj, true), 3);
  EXPECT_FALSE(move->IsActive());
  EXPECT_FALSE(scale->IsActive());
  EXPECT_FALSE(seq->IsActive());
  EXPECT_EQ(obj->localScale, Vec2(2, 2));  // completed
  EXPECT_TRUE(elsewhere->IsActive());
  EXPECT_EQ(Tweens::KillTweensOf(obj), 0);
}

// Destroy itself leaves the tween active; the next step notices the lost target and kills it
// without completing, so only the kill callback runs.
TEST_F(TweenTest, ADestroyedTargetKillsItsTweenAtItsNextStep) {
  TweenPtr t = Linear(0, 10, 1);
  t->OnComplete(Note("complete")).OnKill(Note("kill"));
  host.RunFrames(10);
  rt.Destroy(obj);
  EXPECT_TRUE(t->IsActive());
  host.RunFrame();
  EXPECT_FALSE(t->IsActive());
  host.RunFrame();  // the object has been freed: nothing touches it
  EXPECT_EQ(log, (std::vector<std::string>{"kill"}));
  // A null target still yields a tween that can be chained, and it ends in the same way at its
  // next step. The handle is dropped at once, so the callback also shows that the tween lives on
  // without one.
  EXPECT_EQ(Tweens::Move(nullptr, {1, 1}, 1)->OnKill(Note("none")).IsActive(), true);
  host.RunFrame();
  EXPECT_EQ(log.back(), "none");
}

// The order within the frame matters: the tween steps, LateUpdate destroys the object, and
// OnDestroy must still find the tween by its target. The initial -1 tells an OnDestroy that never
// ran from one that killed nothing.
TEST_F(TweenTest, ATargetBeingDestroyedCanStillKillItsTweens) {
  int killed = -1;
  auto* widget = obj->AddComponent<KillsTweensOnDestroy>(&killed);
  TweenPtr t = Linear(0, 10, 1);
  t->OnKill(Note("kill"));
  host.RunFrame();
  widget->destroy = true;
  host.RunFrame();
  EXPECT_EQ(killed, 1);
  EXPECT_EQ(log, (std::vector<std::string>{"kill"}));
}

// Time spent paused does not count: 10 frames before the pause and 20 after it make up the 30 of
// the duration.
TEST_F(TweenTest, PausedTweensDoNotAdvance) {
  TweenPtr t = Linear(0, 10, 0.5f);
  t->OnKill(Note("kill"));
  host.RunFrames(10);
  t->Pause();
  EXPECT_FALSE(t->IsPlaying());
  float held = X();
  host.RunFrames(100);
  EXPECT_EQ(X(), held);
  EXPECT_TRUE(t->IsActive());
  t->Play();
  EXPECT_TRUE(t->IsPlaying());
  host.RunFrames(19);
  EXPECT_TRUE(t->IsActive());
  host.RunFrame();
  EXPECT_EQ(log, (std::vector<std::string>{"kill"}));
}

// Rewind returns to the start value and leaves the tween paused. Restart waits out the 30 frames
// of delay again, whereas Restart(false) moves from its first frame. That last run reaches 5 only
// because it sets off from 0 again; from the current 5 it would reach 7.5. OnStart is logged once
// over all three runs.
TEST_F(TweenTest, RewindAndRestartGoBackToTheStart) {
  TweenPtr t = Linear(0, 10, 1);
  t->SetDelay(0.5f).OnStart(Note("start"));
  host.RunFrames(60);
  EXPECT_NEAR(X(), 5, 1e-3f);
  t->Rewind();
  EXPECT_EQ(X(), 0);
  EXPECT_FALSE(t->IsPlaying());
  host.RunFrames(10);
  EXPECT_EQ(X(), 0);
  t->Restart();  // the delay counts again
  host.RunFrames(30);
  EXPECT_NEAR(X(), 0, 1e-4f);
  host.RunFrames(30);
  EXPECT_NEAR(X(), 5, 1e-3f);
  t->Restart(false);
  host.RunFrames(30);
  EXPECT_NEAR(X(), 5, 1e-3f);
  EXPECT_EQ(log, (std::vector<std::string>{"start"}));
}

// A relative end is added to the start value: (5, 1) + (10, 0) = (15, 1). With the time scale at
// 0, only the tween set to unscaled time moves.
TEST_F(TweenTest, RelativeEndsAndUnscaledTime) {
  obj->anchoredPosition = {5, 1};
  Tweens::MoveAnchored(obj, {10, 0}, 0.5f)->SetRelative();
  host.RunFrames(30);
  EXPECT_EQ(obj->anchoredPosition, Vec2(15, 1));
  rt.SetTimeScale(0);
  float value = 0, scaled = 0;
  Tweens::To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 0.5f)->SetUpdate(true);
  Tweens::To([&] { return scaled; }, [&](float v) { scaled = v; }, 1.0f, 0.5f);
  host.RunFrames(30);
  EXPECT_EQ(value, 1);
  EXPECT_EQ(scaled, 0);
}

TEST_F(TweenTest, OtherKindsReachTheirEnds) {
  SceneObject* parent = rt.CreateObject("parent");
  parent->anchoredPosition = {100, 50};
  SceneObject* child = parent->CreateChild("child");
  auto* image = obj->AddComponent<TestImage>();
  auto* group = obj->AddComponent<TestAlphaGroup>();
  Vec2 v2;
  Color c;
  // Tweens step in the order they were made. Were the child moved first, the parent's step in the
  // same frame would then carry it off its world target.
  Tweens::MoveLocalY(parent, -5, 0.5f);  // steps before the child's world move
  Tweens::Move(child, {10, 20}, 0.5f);
  Tweens::MoveX(obj, 7, 0.5f);
  // Two loops of -360 add up to -720, so the rotation is not wrapped to a single turn. They need
  // the full 60 frames, while the other tweens here end at frame 30.
  Tweens::Rotate(obj, -360, 0.5f)->SetRelative().SetLoops(2, LoopType::Incremental);
  Tweens::Fade(image, 0, 0.5f);
  Tweens::Fade(group, 0.25f, 0.5f);
  Tweens::To([&] { return v2; }, [&](Vec2 v) { v2 = v; }, Vec2{3, 4}, 0.5f);
  Tweens::To([&] { return c; }, [&](Color x) { c = x; }, Color::Black(), 0.5f);
  host.RunFrames(60);
  EXPECT_NEAR(child->position().x, 10, 1e-3f);
  EXPECT_NEAR(child->position().y, 20, 1e-3f);
  EXPECT_EQ(obj->position().x, 7);
  EXPECT_EQ(parent->localPosition(), Vec2(100, -5));
  EXPECT_EQ(obj->rotation, -720);
  EXPECT_EQ(image->color, Color(0.2f, 0.4f, 0.6f, 0));  // only the alpha
  EXPECT_EQ(group->alpha, 0.25f);
  EXPECT_EQ(v2, Vec2(3, 4));
  EXPECT_EQ(c, Color::Black());
  // A tween made on a component is found by that component. The earlier fade on the image has
  // ended and is not counted.
  TweenPtr tint = Tweens::ColorTo(image, Color(1, 0, 0, 1), 0.5f);
  EXPECT_EQ(Tweens::KillTweensOf(image), 1);
  EXPECT_FALSE(tint->IsActive());
}

// Builds a new host per call, so that two runs with one seed start from the same state. The seed
// is set before the shake is made. The shake takes 30 frames, and the 31st sample shows the object
// after it has ended.
std::vector<Vec2> ShakeSamples(uint32_t seed) {
  HeadlessHost h;
  SceneObject* o = h.runtime().CreateObject("o");
  o->anchoredPosition = {50, 50};
  TweenManager::For(h.runtime()).SetSeed(seed);
  Tweens::ShakePosition(o, 0.5f, {10, 10}, 20, 90);
  std::vector<Vec2> samples;
  for (int i = 0; i < 31; ++i) {
    h.RunFrame();
    samples.push_back(o->anchoredPosition);
  }
  return samples;
}

// Equal seeds must give identical samples, not just close ones. The offset is bounded by its
// length, 10, and not per axis, which would allow about 14 on the diagonal. A shake that never
// moved would pass that bound, hence the moved flag.
TEST_F(TweenTest, ShakesAreDrawnFromTheManagersSeed) {
  std::vector<Vec2> a = ShakeSamples(7);
  EXPECT_EQ(a, ShakeSamples(7));
  EXPECT_NE(a, ShakeSamples(8));
  bool moved = false;
  for (size_t i = 0; i + 1 < a.size(); ++i) {
    EXPECT_LE((a[i] - Vec2{50, 50}).Length(), 10 * 1.001f);
    moved = moved || a[i] != Vec2{50, 50};
  }
  EXPECT_TRUE(moved);
  EXPECT_NEAR(a.back().x, 50, 1e-4f);  // back at rest
  EXPECT_NEAR(a.back().y, 50, 1e-4f);
}

// The second position shake begins while the first is holding the object away from (20, 30). Had
// it taken that displaced position as its rest, the object would settle there. The last shake ends
// at frame 40, ten frames before the checks.
TEST_F(TweenTest, OverlappingShakesLeaveTheObjectAtRest) {
  obj->anchoredPosition = {20, 30};
  Tweens::ShakePosition(obj, 0.5f, {5, 5});
  Tweens::ShakeScale(obj, 0.5f, {0.2f, 0.2f});
  host.RunFrames(10);
  Tweens::ShakePosition(obj, 0.5f, {8, 8}, 30, 180, false);
  Tweens::PunchRotation(obj, 15, 0.25f);
  host.RunFrames(40);
  EXPECT_NEAR(obj->anchoredPosition.x, 20, 1e-4f);
  EXPECT_NEAR(obj->anchoredPosition.y, 30, 1e-4f);
  EXPECT_NEAR(obj->localScale.x, 1, 1e-5f);
  EXPECT_NEAR(obj->rotation, 0, 1e-4f);
}

// Two frames in, the object must be on the positive side of y, and x stays exactly 0 because the
// direction has no x part.
TEST_F(TweenTest, APunchSwingsTowardsItsDirectionAndSettles) {
  TweenPtr t = Tweens::PunchPosition(obj, {0, 1}, 0.5f, 10, 1);
  t->SetEase(EaseType::Linear);
  host.RunFrames(2);
  EXPECT_GT(obj->anchoredPosition.y, 0);
  EXPECT_EQ(obj->anchoredPosition.x, 0);
  host.RunFrames(28);
  EXPECT_NEAR(obj->anchoredPosition.y, 0, 1e-5f);
  EXPECT_FALSE(t->IsActive());
}

// The path starts at the object's own position, so it runs 0, 10, 30. Giving each segment equal
// time would put the object at 10 at half time; even speed puts it at 15.
TEST_F(TweenTest, PathRunsThroughItsPointsAtAnEvenSpeed) {
  // Points on one line, unevenly spaced: the curve keeps to the line and an even speed puts the
  // object half way along it at half time.
  TweenPtr t = Tweens::PathLocal(obj, {{10, 0}, {30, 0}}, 1);
  t->SetEase(EaseType::Linear);
  host.RunFrames(30);
  EXPECT_NEAR(obj->localPosition().x, 15, 0.3f);
  EXPECT_NEAR(obj->localPosition().y, 0, 1e-4f);
  host.RunFrames(30);
  EXPECT_NEAR(obj->localPosition().x, 30, 1e-4f);

  // Back to the origin, since the path starts from wherever the object stands and the first one
  // left it at (30, 0).
  obj->anchoredPosition = {};
  std::vector<Vec2> seen;
  Tweens::PathLocal(obj, {{100, 100}, {0, 200}}, 1)->SetEase(EaseType::Linear).OnUpdate([&] {
    seen.push_back(obj->localPosition());
  });
  host.RunFrames(60);
  float nearest = 1e9f;
  for (Vec2 p : seen) nearest = std::min(nearest, (p - Vec2{100, 100}).Length());
  // The two straight legs measure about 283 together, so the object covers at least 4.7 a frame
  // and a sample can miss the waypoint by roughly half of that.
  EXPECT_LT(nearest, 4);  // passes through the middle waypoint
  EXPECT_NEAR(seen.back().x, 0, 1e-4f);
  EXPECT_NEAR(seen.back().y, 200, 1e-4f);
}

// The exception must not escape RunFrames, which would fail the test, nor keep the remaining
// callbacks from running.
TEST_F(TweenTest, AThrowingCallbackStillLetsTheKillCallbacksRun) {
  TweenPtr t = Linear(0, 10, 0.05f);
  t->OnComplete([] { throw FatalError("broken callback"); }).OnKill(Note("kill"));
  t->OnKill([t] {});  // a handle kept by its own callback does not keep it alive
  host.RunFrames(3);
  EXPECT_EQ(log, (std::vector<std::string>{"kill"}));
}

// The handle is declared outside the inner block so that it is still held when the host goes. The
// tween is then inactive and a later Kill(true) does nothing. The fresh host shows that tweens
// work normally in a runtime made afterwards.
TEST_F(TweenTest, HandlesOutliveTheirRuntime) {
  TweenPtr t;
  {
    HeadlessHost old;
    t = Tweens::MoveAnchored(old.runtime().CreateObject("o"), {1, 1}, 1);
    t->OnKill(Note("kill"));
    old.RunFrame();
  }
  EXPECT_FALSE(t->IsActive());
  EXPECT_TRUE(log.empty());  // the runtime went: no callbacks
  t->Kill(true);
  EXPECT_TRUE(log.empty());

  HeadlessHost fresh;
  SceneObject* o = fresh.runtime().CreateObject("o");
  TweenPtr u = Tweens::MoveAnchored(o, {1, 1}, 0.5f);
  fresh.RunFrames(30);
  EXPECT_FALSE(u->IsActive());
  EXPECT_EQ(o->anchoredPosition, Vec2(1, 1));
}

}  // namespace
