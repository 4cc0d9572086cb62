/*
 * Steps a runtime of scene objects and components through a headless host, frame by frame, and
 * checks which callbacks run, in what order and in which frame. Recorder and Actor append to one
 * log through a shared pointer that the fixture aims at its own vector, so a test can compare a
 * whole run with one expected list. The system and context tests build their own hosts, the latter
 * two at once, to see that the context of one runtime does not leak into the other.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/host/HeadlessHost.h"

using namespace korvath;

namespace {

// Null until SetUp runs, and Recorder and Actor write through it unchecked, so neither may be used
// outside a RuntimeTest.
std::vector<std::string>* events = nullptr;

struct Recorder : Component {
  std::string tag;
  explicit Recorder(std::string t) : tag(std::move(t)) { Note("ctor"); }
  void Note(const std::string& what) { events->push_back(tag + ":" + what); }
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
};

struct Quiet : Component {};

class RuntimeTest : public ::testing::Test {
 protected:
  void SetUp() override { events = &log; }
  // Declared before host so that it outlives it: tearing the host down destroys live components,
  // and a Recorder's last notes still land here.
  std::vector<std::string> log;
  HeadlessHost host;
  Runtime& rt = host.runtime();
};

TEST_F(RuntimeTest, LifecycleRunsInOrderAndStartWaitsForActivation) {
  SceneObject* a = rt.CreateObject("a");
  a->AddComponent<Recorder>("a");
  SceneObject* b = rt.CreateObject("b");
  // Inactive before the component arrives, so b gets its constructor call and nothing more until
  // it is activated.
  b->SetActive(false);
  b->AddComponent<Recorder>("b");
  host.RunFrame();
  // a:Awake and a:OnEnable come before b:ctor, so they run inside AddComponent, while Start waits
  // for the frame.
  EXPECT_EQ(log, (std::vector<std::string>{"a:ctor", "a:Awake", "a:OnEnable", "b:ctor", "a:Start", "a:Update"}));
  log.clear();
  b->SetActive(true);
  host.RunFrame();
  // Activation runs the held back Awake and OnEnable, and b:Start comes before a:Update, so
  // pending Starts run ahead of the update pass.
  EXPECT_EQ(log, (std::vector<std::string>{"b:Awake", "b:OnEnable", "b:Start", "a:Update", "b:Update"}));
}

// Notes its updates; act runs once, inside its next Update.
struct Actor : Component {
  std::string tag;
  std::function<void()> act;
  explicit Actor(std::string t) : tag(std::move(t)) {}
  void Update() override {
    events->push_back(tag);
    // The action is moved out before it is called, so act is already empty while it runs and the
    // action may set a new one.
    if (auto run = std::exchange(act, nullptr)) run();
  }
  void LateUpdate() override { events->push_back(tag + ":late"); }
};

TEST_F(RuntimeTest, UpdatesKeepTheOrderOfRegistrationWhileComponentsComeAndGoInThePass) {
  std::map<std::string, Actor*> of;
  for (const char* tag : {"a", "b", "c", "d", "e"}) of[tag] = rt.CreateObject(tag)->AddComponent<Actor>(tag);
  host.RunFrame();
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c", "d", "e", "a:late", "b:late", "c:late", "d:late",
                                           "e:late"}));
  of["e"]->SetEnabled(false);
  of["b"]->gameObject().SetActive(false);
  // A later one enabled in the pass runs in it, an earlier one from the next pass on; one
  // disabled or destroyed before its turn is passed over; one made in the pass waits.
  of["a"]->act = [&] {
    of["c"]->SetEnabled(false);
    of["e"]->SetEnabled(true);
  };
  of["d"]->act = [&] {
    // b's place lies before d's and has gone by, so b misses this Update but still gets its
    // LateUpdate.
    of["b"]->gameObject().SetActive(true);
    of["f"] = rt.CreateObject("f")->AddComponent<Actor>("f");
  };
  of["e"]->act = [&] {
    of["e"]->SetEnabled(false);
    // d has updated already, which leaves its tag in the log, but the late pass no longer calls
    // it.
    rt.Destroy(&of["d"]->gameObject());
  };
  log.clear();
  host.RunFrame();
  EXPECT_EQ(log, (std::vector<std::string>{"a", "d", "e", "a:late", "b:late"}));
  // c returns to its old place between b and f, not to the end.
  of["c"]->SetEnabled(true);
  log.clear();
  host.RunFrame();
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c", "f", "a:late", "b:late", "c:late", "f:late"}));
}

TEST_F(RuntimeTest, DestroyIsDeferredButReadsAsGoneAtOnce) {
  SceneObject* parent = rt.CreateObject("parent");
  SceneObject* child = parent->CreateChild("child");
  auto* rec = child->AddComponent<Recorder>("c");
  Ref<SceneObject> parentRef(parent);
  Ref<Recorder> recRef(rec);
  log.clear();
  rt.Destroy(parent);
  EXPECT_FALSE(parentRef);
  EXPECT_FALSE(recRef);
  EXPECT_TRUE(log.empty());  // callbacks wait for the end of the frame
  // The hierarchy itself is untouched until the flush, so the parent still counts as a child of
  // the root.
  EXPECT_EQ(rt.root().ChildCount(), 1);
  host.RunFrame();
  EXPECT_EQ(log, (std::vector<std::string>{"c:OnDisable", "c:OnDestroy"}));
  EXPECT_EQ(rt.root().ChildCount(), 0);
  rt.Destroy(parentRef.Get());  // a gone object reads as none and destroying none is harmless
}

TEST_F(RuntimeTest, ARefMadeAfterDestroyReadsAsNone) {
  SceneObject* o = rt.CreateObject("o");
  auto* rec = o->AddComponent<Recorder>("r");
  rt.Destroy(o);
  EXPECT_FALSE(Ref<SceneObject>(o));  // the first references, made while it awaits the flush
  EXPECT_FALSE(Ref<Recorder>(rec));
}

TEST_F(RuntimeTest, ADestroyCallsTheListenersOfItsStart) {
  std::vector<std::string> calls;
  int second = 0;
  int first = rt.AddDestroyListener([&](SceneObject& o) {
    calls.push_back("first " + o.name());
    // Removing both listeners here does not stop second from hearing about a, because the call
    // works on the listeners present when Destroy began. The one added here first hears about b.
    rt.RemoveDestroyListener(second);
    rt.RemoveDestroyListener(first);
    rt.AddDestroyListener([&](SceneObject& x) { calls.push_back("added " + x.name()); });
  });
  second = rt.AddDestroyListener([&](SceneObject& o) { calls.push_back("second " + o.name()); });
  rt.Destroy(rt.CreateObject("a"));
  rt.Destroy(rt.CreateObject("b"));
  EXPECT_EQ(calls, (std::vector<std::string>{"first a", "second a", "added b"}));
}

TEST_F(RuntimeTest, SiblingOrderOperations) {
  SceneObject* p = rt.CreateObject("p");
  for (const char* n : {"a", "b", "c", "d"}) p->CreateChild(n);
  auto names = [&] {
    std::string s;
    for (SceneObject* c : p->Children()) s += c->name();
    return s;
  };
  p->GetChild(3)->SetAsFirstSibling();
  EXPECT_EQ(names(), "dabc");
  // The index counts in the finished order: d leaves the front of dabc and is put back with two
  // siblings before it, giving abdc.
  p->GetChild(0)->SetSiblingIndex(2);
  EXPECT_EQ(names(), "abdc");
  p->GetChild(0)->SetAsLastSibling();
  EXPECT_EQ(names(), "bdca");
  SceneObject* q = rt.CreateObject("q");
  p->GetChild(1)->SetParent(q);
  EXPECT_EQ(names(), "bca");
  EXPECT_EQ(q->GetChild(0)->name(), "d");
  EXPECT_EQ(q->GetChild(0)->GetSiblingIndex(), 0);
  EXPECT_EQ(p->FindChild("a")->GetSiblingIndex(), 2);
}

TEST_F(RuntimeTest, ContinuationsStopWithTheirOwnerAndCanBeCancelled) {
  SceneObject* o = rt.CreateObject("o");
  auto* c = o->AddComponent<Quiet>();
  int fired = 0, repeated = 0, cancelled = 0, next = 0, end = 0;
  c->Invoke(0.5f, [&] { fired++; });
  c->InvokeRepeating(0.1f, 0.1f, [&] { repeated++; });
  Continuation k = c->Invoke(0.2f, [&] { cancelled++; });
  c->NextFrame([&] { next++; });
  c->EndOfFrame([&] { end++; });
  k.Cancel();
  EXPECT_FALSE(k.IsRunning());
  host.RunFrame();
  EXPECT_EQ(next, 1);
  EXPECT_EQ(end, 1);
  host.RunSeconds(0.6);
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(cancelled, 0);
  // Repeats fall due near 0.1, 0.2 and so on up to 0.6 s; asking for five leaves room for
  // rounding.
  EXPECT_GE(repeated, 5);
  int before = repeated;
  rt.Destroy(o);
  host.RunSeconds(1);
  EXPECT_EQ(repeated, before);
}

TEST_F(RuntimeTest, FatalErrorInOneCallbackLeavesTheOthersRunning) {
  SceneObject* o = rt.CreateObject("o");
  auto* c = o->AddComponent<Quiet>();
  int ran = 0;
  c->NextFrame([] { throw FatalError("broken invariant"); });
  // Queued behind the one that throws, so it runs only if the error is caught for that callback by
  // itself.
  c->NextFrame([&] { ran++; });
  host.RunFrame();
  host.RunFrame();
  EXPECT_EQ(ran, 1);
}

TEST_F(RuntimeTest, GeometryConvertsBetweenWorldAndLocal) {
  SceneObject* canvas = rt.CreateObject("canvas");
  canvas->sizeDelta = {1280, 720};
  SceneObject* panel = canvas->CreateChild("panel");
  panel->anchorMin = panel->anchorMax = {0, 0};  // lower-left corner of the canvas
  panel->pivot = {0, 0};
  panel->sizeDelta = {200, 100};
  panel->anchoredPosition = {10, 20};
  // The canvas spans -640 to 640 by -360 to 360, so its lower-left corner plus (10, 20) is (-630,
  // -340).
  EXPECT_EQ(panel->position(), (Vec2{-630, -340}));
  panel->localScale = {2, 2};
  SceneObject* dot = panel->CreateChild("dot");
  dot->anchoredPosition = {5, 5};
  Vec2 world = dot->position();
  // dot hangs from the middle of the 200 by 100 panel, so its offset from the panel's pivot is
  // (100 + 5, 50 + 5), and the panel's scale doubles it: x is -630 + 210 = -420.
  EXPECT_FLOAT_EQ(world.x, -630 + 2 * (100 + 5));
  Vec2 back = panel->InverseTransformPoint(world);
  EXPECT_FLOAT_EQ(back.x, 105);
  EXPECT_FLOAT_EQ(back.y, 55);
  // Keeping the world placement means dot takes over the panel's scale of 2 as its own.
  dot->SetParent(canvas, true);
  EXPECT_FLOAT_EQ(dot->position().x, world.x);
  EXPECT_FLOAT_EQ(dot->localScale.x, 2);
  SceneObject* stretched = canvas->CreateChild("stretched");
  stretched->anchorMin = {0, 0};
  stretched->anchorMax = {1, 1};
  stretched->sizeDelta = {-20, -20};
  // With the anchors at opposite corners sizeDelta is added to the span between them: 1280 - 20
  // and 720 - 20.
  EXPECT_EQ(stretched->size(), (Vec2{1260, 700}));
}

TEST_F(RuntimeTest, LookupsAndTemplates) {
  rt.RegisterTemplate("Card", [](SceneObject& root) {
    root.AddComponent<Quiet>();
    root.CreateChild("Frame")->CreateChild("Title");
  });
  SceneObject* holder = rt.CreateObject("holder");
  holder->anchoredPosition = {100, 0};
  SceneObject* card = rt.Instantiate("Card", holder);
  SceneObject* title = card->FindChild("Frame/Title");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->GetComponentInParent<Quiet>(), card->GetComponent<Quiet>());
  EXPECT_EQ(holder->GetComponentInChildren<Quiet>(), card->GetComponent<Quiet>());
  EXPECT_EQ(rt.Find("Title"), title);
  EXPECT_FLOAT_EQ(card->position().x, 100);
  card->SetActive(false);
  EXPECT_EQ(holder->GetComponentInChildren<Quiet>(), nullptr);
  EXPECT_NE(holder->GetComponentInChildren<Quiet>(true), nullptr);
}

TEST_F(RuntimeTest, ScaledAndUnscaledTime) {
  rt.SetTimeScale(0.5f);
  SceneObject* o = rt.CreateObject("o");
  auto* c = o->AddComponent<Quiet>();
  int scaled = 0, real = 0;
  c->Invoke(1.0f, [&] { scaled++; });
  c->Invoke(1.0f, [&] { real++; }, true);
  host.RunSeconds(1.1);
  // At half speed 1.1 real seconds are 0.55 scaled ones; after 2.1 the clock reads 1.05 and the
  // scaled callback has come due.
  EXPECT_EQ(scaled, 0);
  EXPECT_EQ(real, 1);
  host.RunSeconds(1.0);
  EXPECT_EQ(scaled, 1);
  EXPECT_NEAR(rt.time().time, 1.05, 0.01);
}

}  // namespace

namespace {

TEST(RuntimeSystems, SystemsMayAddAndRemoveSystemsWhileRunning) {
  HeadlessHost host;
  Runtime& rt = host.runtime();
  std::vector<std::string> ran;
  int self = 0;
  // self is captured by reference because the number is known only once AddSystem returns.
  self = rt.AddSystem(FramePhase::AfterUpdate, [&] {
    ran.push_back("first");
    // Twenty additions would move the storage of a plain vector under the loop that walks it.
    // Their phase comes later in the frame, so they run in this one already.
    for (int i = 0; i < 20; ++i) rt.AddSystem(FramePhase::AfterLateUpdate, [&] { ran.push_back("added"); });
    rt.RemoveSystem(self);
  });
  host.RunFrame();
  host.RunFrame();
  EXPECT_EQ(std::count(ran.begin(), ran.end(), "first"), 1);
  // Twenty systems run in both frames, and none are added in the second because the first system
  // removed itself.
  EXPECT_EQ(std::count(ran.begin(), ran.end(), "added"), 40);
}

}  // namespace

namespace {

// A context that notes which one is current, as the game's match context does.
struct NotedContext : RuntimeContext {
  static inline NotedContext* current = nullptr;
  // Clears the pointer only when it names this context, so the end of one runtime leaves the
  // other's context current.
  ~NotedContext() override {
    if (current == this) current = nullptr;
  }
  RuntimeContext* Enter() override {
    RuntimeContext* previous = current;
    current = this;
    return previous;
  }
  void Leave(RuntimeContext* previous) override { current = static_cast<NotedContext*>(previous); }
};

// Notes the context and runtime current while its updates and its destruction run.
struct ContextProbe : Component {
  std::vector<std::pair<NotedContext*, Runtime*>>* seen;
  explicit ContextProbe(std::vector<std::pair<NotedContext*, Runtime*>>* s) : seen(s) {}
  void Update() override { seen->emplace_back(NotedContext::current, Runtime::Current()); }
  void OnDestroy() override { seen->emplace_back(NotedContext::current, Runtime::Current()); }
};

TEST(RuntimeContexts, EachRuntimeMakesItsOwnContextCurrentWhileItTicksAndAtItsEnd) {
  std::vector<std::pair<NotedContext*, Runtime*>> seen;
  auto a = std::make_unique<HeadlessHost>();
  auto b = std::make_unique<HeadlessHost>();
  auto contextA = std::make_unique<NotedContext>();
  auto contextB = std::make_unique<NotedContext>();
  NotedContext* rawA = contextA.get();
  NotedContext* rawB = contextB.get();
  a->runtime().SetContext(std::move(contextA));
  EXPECT_EQ(NotedContext::current, rawA);  // current from the moment it is set
  b->runtime().SetContext(std::move(contextB));
  a->runtime().CreateObject("probe")->AddComponent<ContextProbe>(&seen);
  b->runtime().CreateObject("probe")->AddComponent<ContextProbe>(&seen);

  // b's context was set last and is current now, so a has to enter its own and then put b's back.
  a->RunFrame();
  EXPECT_EQ(NotedContext::current, rawB);  // the one before the frame again
  b->RunFrame();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], std::make_pair(rawA, &a->runtime()));
  EXPECT_EQ(seen[1], std::make_pair(rawB, &b->runtime()));

  seen.clear();
  a.reset();  // its objects go inside its context, then the context itself
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].first, rawA);
  EXPECT_EQ(NotedContext::current, rawB);
  b.reset();
  EXPECT_EQ(seen.back().first, rawB);
  EXPECT_EQ(NotedContext::current, nullptr);
}

}  // namespace
