/*
 * Pins down when a component gets its Start and in which order, by having probes write to a shared
 * log. Frame empties the log, runs one frame and returns what was written, so each expected list
 * describes exactly one frame. Within a frame the Starts come before the Updates, and a component
 * that is inactive or disabled gets neither. The tests hide, move, create and destroy objects
 * between frames, or from inside a Start or an Awake, to see who is still waiting afterwards.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/host/HeadlessHost.h"

using namespace korvath;

namespace {

// Notes its Starts and Updates; onStart runs inside Start, onAwake inside Awake.
struct Probe : Component {
  // Points into the fixture, which has to outlive the probes.
  std::vector<std::string>* log;
  std::string tag;
  std::function<void()> onStart, onAwake;
  Probe(std::vector<std::string>* l, std::string t) : log(l), tag(std::move(t)) {}
  // Writes nothing to the log, so the expected lists hold Starts and Updates alone.
  void Awake() override {
    if (onAwake) onAwake();
  }
  void Start() override {
    log->push_back(tag + ":Start");
    if (onStart) onStart();
  }
  void Update() override { log->push_back(tag + ":Update"); }
};

class ComponentStartTest : public ::testing::Test {
 protected:
  Probe* Add(SceneObject* o, const std::string& tag) { return o->AddComponent<Probe>(&log, tag); }
  std::vector<std::string> Frame() {
    log.clear();
    host.RunFrame();
    return log;
  }
  using Lines = std::vector<std::string>;
  // Declared before the host, and so destroyed after it and the probes that write here.
  std::vector<std::string> log;
  HeadlessHost host;
  Runtime& rt = host.runtime();
};

TEST_F(ComponentStartTest, StartsOnceBeforeTheFirstUpdateWhenActivatedLater) {
  SceneObject* holder = rt.CreateObject("holder");
  SceneObject* o = holder->CreateChild("o");
  Probe* p = Add(o, "p");
  // Hidden after the probe was added but before any frame ran, so its Start is still owed.
  holder->SetActive(false);
  EXPECT_EQ(Frame(), Lines{});
  EXPECT_EQ(Frame(), Lines{});
  holder->SetActive(true);
  EXPECT_EQ(Frame(), (Lines{"p:Start", "p:Update"}));
  // Switching off and on again must not earn a second Start; the next list with p in it shows just
  // an Update.
  holder->SetActive(false);
  holder->SetActive(true);
  p->SetEnabled(false);
  EXPECT_EQ(Frame(), Lines{});
  p->SetEnabled(true);
  EXPECT_EQ(Frame(), Lines{"p:Update"});

  Probe* off = Add(o, "off");  // disabled before its first frame
  off->SetEnabled(false);
  EXPECT_EQ(Frame(), Lines{"p:Update"});
  off->SetEnabled(true);
  // The new Start comes ahead of both Updates, even that of p, which was registered earlier.
  EXPECT_EQ(Frame(), (Lines{"off:Start", "p:Update", "off:Update"}));
}

TEST_F(ComponentStartTest, ReparentingAndAncestorsDecide) {
  SceneObject* hidden = rt.CreateObject("hidden");
  hidden->SetActive(false);
  SceneObject* shown = rt.CreateObject("shown");
  SceneObject* o = shown->CreateChild("o");
  Add(o, "p");
  o->SetParent(hidden);  // before its first frame
  EXPECT_EQ(Frame(), Lines{});
  o->SetParent(shown);
  o->SetParent(hidden);  // in and out between two frames: nothing to start
  EXPECT_EQ(Frame(), Lines{});
  o->SetParent(shown);
  EXPECT_EQ(Frame(), (Lines{"p:Start", "p:Update"}));

  SceneObject* top = rt.CreateObject("top");
  SceneObject* deep = top->CreateChild("mid")->CreateChild("deep");
  Add(deep, "d");
  top->SetActive(false);
  EXPECT_EQ(Frame(), Lines{"p:Update"});
  // Hidden by itself before its ancestor is shown, so showing top does not yet make it active.
  deep->SetActive(false);
  top->SetActive(true);
  EXPECT_EQ(Frame(), Lines{"p:Update"});
  deep->SetActive(true);
  EXPECT_EQ(Frame(), (Lines{"d:Start", "p:Update", "d:Update"}));
}

TEST_F(ComponentStartTest, StartsKeepRegistrationOrderHoweverLongOneWaited) {
  SceneObject* held = rt.CreateObject("held");
  held->SetActive(false);
  Add(held, "a");
  Add(rt.CreateObject("b"), "b");
  Add(held, "c");
  EXPECT_EQ(Frame(), (Lines{"b:Start", "b:Update"}));
  Add(rt.CreateObject("d"), "d");  // waits less than a and c
  held->SetActive(true);
  // The Starts follow registration: a, c, d. In the Updates b returns to its place between a and
  // c, although it started a frame earlier.
  EXPECT_EQ(Frame(), (Lines{"a:Start", "c:Start", "d:Start", "a:Update", "b:Update", "c:Update", "d:Update"}));
}

// Six waiting probes are activated in different orders, and each time they must start as 0 to 5.
TEST_F(ComponentStartTest, ActivatedInAnyOrderTheyStartInRegistrationOrder) {
  const std::vector<std::vector<int>> activationOrders{
      {3, 4, 5, 0, 1, 2},  // two runs
      {5, 4, 3, 2, 1, 0},
      {2, 5, 0, 3, 1, 4},
  };
  for (const auto& order : activationOrders) {
    std::vector<SceneObject*> held;
    Lines starts;
    for (int i = 0; i < 6; ++i) {
      held.push_back(rt.CreateObject("held"));
      held.back()->SetActive(false);
      // The first number of the order (3, 5 or 2) marks the round, so a probe left over from an
      // earlier round would show.
      std::string tag = std::to_string(i) + "@" + std::to_string(order[0]);
      Add(held.back(), tag);
      starts.push_back(tag + ":Start");
    }
    for (int i : order) held[static_cast<size_t>(i)]->SetActive(true);
    Lines frame = Frame();
    // Keeps the first six lines, which have to be the six Starts, and drops the Updates behind
    // them.
    frame.resize(starts.size());
    EXPECT_EQ(frame, starts);
    // Clears the round away, or its Updates would go on appearing in later frames.
    for (SceneObject* o : held) rt.Destroy(o);
  }
}

TEST_F(ComponentStartTest, AStartMayActivateOthersForTheSameFrameOrTheNext) {
  SceneObject* early = rt.CreateObject("early");
  early->SetActive(false);
  Add(early, "early");
  Probe* s = Add(rt.CreateObject("s"), "s");
  SceneObject* late = rt.CreateObject("late");
  late->SetActive(false);
  Add(late, "late");
  s->onStart = [&] {
    early->SetActive(true);  // registered before s: its turn has passed
    late->SetActive(true);   // registered after s: still to come in this frame
  };
  EXPECT_EQ(Frame(), (Lines{"s:Start", "late:Start", "s:Update", "late:Update"}));
  // After missing its turn, early got no Update in the first frame either. It now starts and then
  // updates first, as the oldest registration.
  EXPECT_EQ(Frame(), (Lines{"early:Start", "early:Update", "s:Update", "late:Update"}));
}

TEST_F(ComponentStartTest, OneMadeDuringAStartTakesItsPlaceAndWaitsAFrame) {
  Probe* s = Add(rt.CreateObject("s"), "s");
  SceneObject* after = rt.CreateObject("after");
  after->SetActive(false);
  Add(after, "after");  // registered after s, before what s makes
  s->onStart = [&] { Add(rt.CreateObject("made"), "made"); };
  EXPECT_EQ(Frame(), (Lines{"s:Start", "s:Update"}));  // made waits for the next frame
  after->SetActive(true);
  // The two orders differ: made starts before after, having joined the queue while s was starting,
  // but the Updates keep registration order and put after first.
  EXPECT_EQ(Frame(), (Lines{"made:Start", "after:Start", "s:Update", "after:Update", "made:Update"}));
}

TEST_F(ComponentStartTest, OneFreedWhileWaitingToStartLeavesTheQueue) {
  Probe* s = Add(rt.CreateObject("s"), "s");
  s->onStart = [&] {
    SceneObject* gone = rt.CreateObject("gone");
    Add(gone, "gone");  // waits for the next frame, but is freed at the end of this one
    Add(rt.CreateObject("kept"), "kept");
    // Destroyed in the same Start that made it; its tag appears in neither frame.
    rt.Destroy(gone);
  };
  EXPECT_EQ(Frame(), (Lines{"s:Start", "s:Update"}));
  EXPECT_EQ(Frame(), (Lines{"kept:Start", "s:Update", "kept:Update"}));
}

TEST_F(ComponentStartTest, AnAwakeThatHidesItsObjectKeepsItFromStarting) {
  SceneObject* o = rt.CreateObject("o");
  SceneObject* holder = rt.CreateObject("holder");
  holder->SetActive(false);
  SceneObject* inner = holder->CreateChild("inner");
  Probe* p = Add(inner, "p");
  // Can still be set after Add, because the holder is inactive and Awake has not run yet. Showing
  // the holder runs it, and it hides inner at once.
  p->onAwake = [&] { inner->SetActive(false); };
  holder->SetActive(true);
  EXPECT_EQ(Frame(), Lines{});
  // Awake does not run a second time, or it would hide the object again and no Start would follow.
  inner->SetActive(true);
  EXPECT_EQ(Frame(), (Lines{"p:Start", "p:Update"}));
  Add(o, "q");
  rt.Destroy(o);  // destroyed before its first frame
  EXPECT_EQ(Frame(), Lines{"p:Update"});
}

}  // namespace
