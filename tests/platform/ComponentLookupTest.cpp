/*
 * Looks components up by base class, by side interface and by exact type, and checks that the
 * pointers returned are correct for each object layout. The sample types place Component and
 * Clickable at different offsets, so a lookup has to adjust the pointer and cannot reuse the
 * address. Lookups are repeated because the first pass fills what later ones read, and both must
 * give the same answers. Objects list their components in the order they were added, which the
 * expected ids rely on.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/host/HeadlessHost.h"
#include "platform/runtime/ComponentCast.h"

using namespace korvath;

namespace {

// Not a Component itself, so finding it needs a cast across the object to a sibling base.
struct Clickable {
  virtual ~Clickable() = default;
  virtual int Id() const = 0;
};

struct Base : Component {};
struct Derived : Base {};
struct Other : Component {};
struct Button : Component, Clickable {
  int Id() const override { return 1; }
};
// Component sits behind another base, so neither it nor Clickable starts the object.
struct Padding {
  virtual ~Padding() = default;
  char bytes[24] = {};
};
struct Shifted : Padding, Component, Clickable {
  int Id() const override { return 2; }
};

// Each N is a distinct dynamic type, which lets one test create as many as it needs.
template <int N>
struct Numbered : Component, Clickable {
  int Id() const override { return N; }
};

// Calls through the pointers found, so it checks their order and also that each points at a real
// Clickable part.
std::vector<int> Ids(const std::vector<Clickable*>& found) {
  std::vector<int> ids;
  for (const Clickable* c : found) ids.push_back(c->Id());
  return ids;
}

class ComponentLookupTest : public ::testing::Test {
 protected:
  HeadlessHost host;
  Runtime& rt = host.runtime();
};

TEST_F(ComponentLookupTest, FirstMatchInOrderThroughDerivedAndSideBases) {
  SceneObject* a = rt.CreateObject("a");
  a->AddComponent<Other>();
  auto* derived = a->AddComponent<Derived>();
  auto* button = a->AddComponent<Button>();
  auto* shifted = a->AddComponent<Shifted>();
  SceneObject* b = rt.CreateObject("b");
  auto* base = b->AddComponent<Base>();
  auto* shiftedB = b->AddComponent<Shifted>();

  for (int pass = 0; pass < 2; ++pass) {  // the second pass reads what the first one learnt
    // Other was added first but is no Base, so the search moves on to the Derived.
    EXPECT_EQ(a->GetComponent<Base>(), derived);
    EXPECT_EQ(a->GetComponent<Derived>(), derived);
    EXPECT_EQ(a->GetComponent<Clickable>(), static_cast<Clickable*>(button));
    EXPECT_EQ(Ids(a->GetComponents<Clickable>()), (std::vector<int>{1, 2}));
    EXPECT_EQ(a->GetComponents<Component>().size(), 4u);
    EXPECT_EQ(b->GetComponent<Base>(), base);
    EXPECT_EQ(b->GetComponent<Derived>(), nullptr);  // a Base is no Derived
    EXPECT_EQ(b->GetComponent<Clickable>(), static_cast<Clickable*>(shiftedB));
    EXPECT_EQ(ComponentCast<Clickable>(shifted), static_cast<Clickable*>(shifted));
    // Starts from the Component part, which lies behind Padding, and must step back to the start
    // of the whole object.
    EXPECT_EQ(ComponentCast<const Shifted>(static_cast<Component*>(shifted)), shifted);
    EXPECT_EQ(ComponentCast<Button>(static_cast<Component*>(shifted)), nullptr);
    EXPECT_EQ(ComponentCast<Clickable>(nullptr), nullptr);
  }

  rt.Destroy(button);  // gone at once: the next match answers
  EXPECT_EQ(a->GetComponent<Clickable>(), static_cast<Clickable*>(shifted));
  SceneObject* child = a->CreateChild("child");
  auto* deep = child->AddComponent<Button>();
  EXPECT_EQ(child->GetComponentInParent<Derived>(), derived);
  // The object's own match comes before the child's: 2 from Shifted, then 1 from the new Button.
  EXPECT_EQ(Ids(a->GetComponentsInChildren<Clickable>()), (std::vector<int>{2, 1}));
  child->SetActive(false);
  EXPECT_EQ(Ids(a->GetComponentsInChildren<Clickable>()), (std::vector<int>{2}));
  EXPECT_EQ(child->GetComponentInParent<Clickable>(), static_cast<Clickable*>(shifted));  // passes the inactive child
  // With true the inactive child counts too, so its own Button answers first.
  EXPECT_EQ(child->GetComponentInParent<Clickable>(true), static_cast<Clickable*>(deep));
}

TEST_F(ComponentLookupTest, ManyDynamicTypesStillCastCorrectly) {
  constexpr int kTypes = 100;  // more than one target type remembers
  SceneObject* o = rt.CreateObject("o");
  // The fold runs from left to right, so the components are added as 0 to 99 and the ids come back
  // in that order.
  [&]<int... N>(std::integer_sequence<int, N...>) {
    (o->AddComponent<Numbered<N>>(), ...);
  }(std::make_integer_sequence<int, kTypes>{});
  std::vector<int> expected;
  for (int i = 0; i < kTypes; ++i) expected.push_back(i);
  for (int pass = 0; pass < 2; ++pass) {
    EXPECT_EQ(Ids(o->GetComponents<Clickable>()), expected);
    // Misses are asked for in both passes as well, since a wrongly remembered hit would show here.
    EXPECT_TRUE(o->GetComponents<Other>().empty());
  }
}

}  // namespace
