/*
 * Applies thousands of random edits to a scene tree and compares what the runtime answers about
 * active state and placement with a plain walk up the parents. Objects and probes are held through
 * Ref, so destroyed ones drop out of the checks by themselves. Placement is compared bit for bit,
 * which demands float results that round just as the walk's do.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "platform/host/HeadlessHost.h"

using namespace korvath;

namespace {

// Unlike ==, this tells 0 from -0 and lets a NaN equal itself.
bool SameBits(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }
bool SameBits(Vec2 a, Vec2 b) { return SameBits(a.x, b.x) && SameBits(a.y, b.y); }
bool SameBits(const Affine2& m, const Affine2& n) {
  return SameBits(m.a, n.a) && SameBits(m.b, n.b) && SameBits(m.c, n.c) && SameBits(m.d, n.d) &&
         SameBits(m.tx, n.tx) && SameBits(m.ty, n.ty);
}

// The same answers worked out the long way, level by level.
bool WalkActive(const SceneObject* o) {
  for (; o; o = o->parent())
    if (!o->activeSelf()) return false;
  return true;
}
Affine2 WalkMatrix(const SceneObject& o) {
  Affine2 local = Affine2::Make(o.localPosition(), o.rotation, o.localScale);
  // The parent's matrix stands on the left, so a point passes through the local transform first.
  return o.parent() ? WalkMatrix(*o.parent()) * local : local;
}

// Counts its OnEnable and OnDisable calls: live while they do not balance.
struct LiveProbe : Component {
  int balance = 0;
  void OnEnable() override { ++balance; }
  void OnDisable() override { --balance; }
};

TEST(SceneHierarchy, ActiveStateAndPlacementMatchTheLongWayThroughRandomEdits) {
  HeadlessHost host;
  Runtime& rt = host.runtime();
  // The fixed seed replays the same edits in each run of a build, so a failing step can be reached
  // again.
  std::mt19937 rng(20240611);
  auto chance = [&](float p) { return std::uniform_real_distribution<float>(0, 1)(rng) < p; };
  auto number = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
  std::vector<Ref<SceneObject>> objects{&rt.root()};
  std::vector<Ref<LiveProbe>> probes;
  auto pick = [&]() -> SceneObject* {
    // Ends because the root is in the list and case 6 spares it.
    for (;;) {
      SceneObject* o = objects[rng() % objects.size()].Get();
      if (o) return o;
    }
  };

  for (int step = 0; step < 4000; ++step) {
    SceneObject* o = pick();
    switch (rng() % 8) {
      case 0:
      case 1: o->SetActive(!o->activeSelf()); break;
      case 2:
      // The pick may be o itself or something below it, and the walks above end only if that forms
      // no cycle.
      case 3: o->SetParent(pick(), chance(0.5f)); break;
      case 4: {
        SceneObject* child = o->CreateChild("o");
        child->anchorMin = {number(0, 0.5f), number(0, 0.5f)};
        // The ranges 0 to 0.5 and 0.5 to 1 keep the maximum from falling below the minimum.
        child->anchorMax = chance(0.5f) ? child->anchorMin : Vec2{number(0.5f, 1), number(0.5f, 1)};
        child->pivot = {number(0, 1), number(0, 1)};
        child->sizeDelta = {number(-20, 200), number(-20, 200)};
        child->anchoredPosition = {number(-50, 50), number(-50, 50)};
        child->localScale = chance(0.7f) ? Vec2{1, 1} : Vec2{number(-2, 2), number(0.5f, 2)};
        child->rotation = chance(0.7f) ? 0.0f : number(-180, 180);
        if (chance(0.2f)) child->SetActive(false);
        objects.emplace_back(child);
        break;
      }
      case 5: probes.emplace_back(o->AddComponent<LiveProbe>()); break;
      case 6:
        if (o != &rt.root() && chance(0.3f)) rt.Destroy(o);
        break;
      case 7: host.RunFrame(); break;
    }
    for (auto& ref : objects) {
      if (SceneObject* x = ref.Get()) {
        ASSERT_EQ(x->activeInHierarchy(), WalkActive(x)) << "step " << step;
      }
    }
    for (auto& ref : probes) {
      if (LiveProbe* p = ref.Get()) {
        // A doubled or missed OnEnable or OnDisable would leave the balance off 1 or 0.
        ASSERT_EQ(p->balance, p->isActiveAndEnabled() ? 1 : 0) << "step " << step;
      }
    }
    if (step % 100 != 0) continue;
    for (auto& ref : objects) {
      SceneObject* x = ref.Get();
      if (!x) continue;
      Affine2 m = WalkMatrix(*x);
      ASSERT_TRUE(SameBits(x->LocalToWorldMatrix(), m)) << "step " << step;
      Vec2 corners[4];
      x->GetWorldCorners(corners);
      Rect r = x->rect();
      ASSERT_TRUE(SameBits(corners[0], m.Apply({r.x, r.y})) && SameBits(corners[2], m.Apply(r.Max())))
          << "step " << step;
    }
  }
}

TEST(SceneHierarchy, AnUnrotatedTransformIsExactlyTheRotatedFormulaAtZero) {
  for (float degrees : {0.0f, -0.0f, 1e-30f, 90.0f, -33.5f})
    for (Vec2 scale : {Vec2{1, 1}, Vec2{-2, 3}, Vec2{0, -0.0f}}) {
      // Multiplying before dividing matters, since another grouping may round to other bits.
      float r = degrees * 3.14159265358979f / 180.0f;
      float cs = std::cos(r), sn = std::sin(r);
      Affine2 expected{cs * scale.x, sn * scale.x, -sn * scale.y, cs * scale.y, 4, 5};
      EXPECT_TRUE(SameBits(Affine2::Make({4, 5}, degrees, scale), expected)) << degrees << " " << scale.x;
    }
}

}  // namespace
