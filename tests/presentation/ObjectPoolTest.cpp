/*
 * Tests the object pools with a small component that counts the notices it gets. Objects are
 * handed out by the manager, parked again by their own Release and given out later in the order
 * they were parked. The pool's counters for created, parked and reused objects tell whether an
 * object is new or came back. Where an object is destroyed while parked, a frame is run before the
 * pool is looked at again.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/host/HeadlessHost.h"
#include "presentation/ObjectPoolManager.h"

using namespace korvath;

namespace {

class Pooled : public Component, public IPooledObject {
 public:
  int gets = 0;
  int releases = 0;
  // Starts as true so that a false afterwards can only come from a release that found the object
  // already switched off.
  bool activeWhenReleased = true;

  void OnGetFromPool() override { ++gets; }
  void OnReleaseToPool() override {
    ++releases;
    activeWhenReleased = gameObject().activeSelf();
  }
  void Release() override { ObjectPoolManager::instance->ReleaseObject(PoolType::CARD, this); }
  // Gives null once the component is no longer alive, so nobody gets a reference to a dead object
  // from it.
  SceneObject* GetSceneObject() override { return IsAlive() ? &gameObject() : nullptr; }
  Component& pooledComponent() override { return *this; }
};

class ObjectPoolTest : public ::testing::Test {
 protected:
  HeadlessHost host;
  Runtime& rt = host.runtime();
  ObjectPoolManager* manager = nullptr;

  void SetUp() override {
    // Both pools use this one template. It is registered and named before the first frame runs,
    // and so before any test asks for an object.
    rt.RegisterTemplate("Pooled", [](SceneObject& root) { root.AddComponent<Pooled>(); });
    manager = rt.CreateObject("Pools")->AddComponent<ObjectPoolManager>();
    manager->cardTemplate = "Pooled";
    manager->statTemplate = "Pooled";
    host.RunFrame();
  }
  // The cast relies on cardTemplate naming the template that adds a Pooled.
  Pooled* Get() { return static_cast<Pooled*>(manager->GetObject(PoolType::CARD)); }
  ObjectPool& cards() { return manager->pools.at(PoolType::CARD); }
};

TEST_F(ObjectPoolTest, FillTopsUpToTheCountAndNeverRemoves) {
  manager->Fill(PoolType::CARD, 45);
  EXPECT_EQ(cards().inPool(), 45);
  manager->Fill(PoolType::CARD, 40);
  EXPECT_EQ(cards().created(), 45);
  // Takes 35 of the 45, which leaves 10 parked. Filling to 40 then makes 30 more, for 45 + 30 = 75
  // created in all. Objects that are handed out don't count towards the fill.
  for (int i = 0; i < 35; ++i) Get();
  manager->Fill(PoolType::CARD, 40);
  EXPECT_EQ(cards().inPool(), 40);
  EXPECT_EQ(cards().created(), 75);
  EXPECT_EQ(manager->pools.at(PoolType::STAT).inPool(), 0);
}

TEST_F(ObjectPoolTest, ParkedObjectsComeBackOldestFirstAndOnlyReusedOnesAreTold) {
  Pooled* a = Get();
  Pooled* b = Get();
  EXPECT_EQ(a->gets, 0);  // fresh from the template
  EXPECT_NE(a, b);
  // Parked in the order a, b, so a queue gives a back first, where a stack would give b.
  a->Release();
  b->Release();
  EXPECT_EQ(Get(), a);
  EXPECT_EQ(Get(), b);
  EXPECT_EQ(a->gets, 1);
  EXPECT_TRUE(a->gameObject().activeSelf());
  EXPECT_EQ(cards().reused(), 2);
}

TEST_F(ObjectPoolTest, ReleaseParksTheObjectResetThenTellsIt) {
  Pooled* object = Get();
  SceneObject& o = object->gameObject();
  SceneObject* holder = rt.CreateObject("Holder");
  // Parent, anchors, position and scale are all moved away from their defaults, so each check
  // below shows a real reset.
  o.SetParent(holder, false);
  o.anchorMin = {0, 0};
  o.anchorMax = {1, 1};
  o.SetLocalPosition({30, -20});
  o.localScale = {2, 3};
  object->Release();
  EXPECT_FALSE(o.activeSelf());
  EXPECT_EQ(o.parent(), &rt.root());
  EXPECT_EQ(o.anchorMin, (Vec2{0.5f, 0.5f}));
  EXPECT_EQ(o.anchorMax, (Vec2{0.5f, 0.5f}));
  EXPECT_EQ(o.localPosition(), (Vec2{0, 0}));
  EXPECT_EQ(o.localScale, (Vec2{1, 1}));
  EXPECT_EQ(object->releases, 1);
  // The object was switched off before it was told, so OnReleaseToPool can't count on an active
  // object.
  EXPECT_FALSE(object->activeWhenReleased);
}

TEST_F(ObjectPoolTest, AfterTheQuitNoticeReleasesAreIgnored) {
  Pooled* object = Get();
  SceneObject* holder = rt.CreateObject("Holder");
  object->gameObject().SetParent(holder, false);
  rt.Quit();
  EXPECT_TRUE(manager->applicationQuitting);
  // After the notice the release does nothing at all: the object stays active, keeps its parent
  // and isn't told.
  object->Release();
  EXPECT_TRUE(object->gameObject().activeSelf());
  EXPECT_EQ(object->gameObject().parent(), holder);
  EXPECT_EQ(object->releases, 0);
}

TEST_F(ObjectPoolTest, AParkedObjectDestroyedWithTheSceneIsNotHandedOut) {
  Pooled* doomed = Get();
  doomed->Release();
  rt.Destroy(&doomed->gameObject());
  host.RunFrame();
  EXPECT_EQ(cards().inPool(), 0);
  Pooled* fresh = Get();
  EXPECT_NE(fresh, nullptr);
  // No notice means that this one was newly made and is not the destroyed one.
  EXPECT_EQ(fresh->gets, 0);
}

TEST_F(ObjectPoolTest, DestroyedObjectsAreSkippedWhereverTheyWaitInLine) {
  Pooled* first = Get();
  Pooled* middle = Get();
  Pooled* last = Get();
  // The line is now first, middle, last. Destroying both ends leaves one live object with a dead
  // one before it and one behind it.
  for (Pooled* p : {first, middle, last}) p->Release();
  rt.Destroy(&first->gameObject());
  rt.Destroy(&last->gameObject());
  host.RunFrame();
  EXPECT_EQ(cards().inPool(), 1);
  EXPECT_EQ(Get(), middle);
  // The line holds nothing usable after middle, so a fourth object is made on top of the first
  // three.
  Pooled* fresh = Get();
  EXPECT_EQ(fresh->gets, 0);
  EXPECT_EQ(cards().created(), 4);
  fresh->Release();
  // One object is parked, so the fill adds one. It lines up behind fresh, which is why fresh comes
  // out first.
  manager->Fill(PoolType::CARD, 2);
  EXPECT_EQ(cards().inPool(), 2);
  EXPECT_EQ(Get(), fresh);
}

}  // namespace
