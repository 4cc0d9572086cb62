// One frame of a busy scene: 5,000 objects, 100 of them with an update hook, 1,000 tweens.
#include <benchmark/benchmark.h>

#include "platform/host/HeadlessHost.h"
#include "platform/tween/Tweens.h"

using namespace korvath;

namespace {

// Writes its result into the object's rotation, so the 100 objects carrying it change on every
// frame.
struct Spinner : Component {
  float angle = 0;
  void Update() override {
    angle += runtime().time().deltaTime;
    gameObject().rotation = angle;
  }
};

// Has no Update override, so its 4,900 objects load the scene without doing work of their own.
struct Idle : Component {};

void BM_RuntimeFrame(benchmark::State& state) {
  HeadlessHost host;
  Runtime& rt = host.runtime();
  SceneObject* canvas = rt.CreateObject("canvas");
  SceneObject* group = nullptr;
  for (int i = 0; i < 5000; ++i) {
    // A new group starts at every 50th item, giving 100 groups below the canvas.
    if (i % 50 == 0) group = canvas->CreateChild("group");
    SceneObject* o = group->CreateChild("item");
    o->anchoredPosition = {float(i % 100), float(i / 100)};
    if (i < 100)
      o->AddComponent<Spinner>();
    else
      o->AddComponent<Idle>();
    // Picks 1,000 of the 5,000 items, 20 of them also spinners.
    if (i % 5 == 0) Tweens::MoveLocal(o, {float(i % 100) + 50, 0}, 2.0f)->SetLoops(-1, LoopType::Yoyo);
  }
  host.RunFrames(2);  // starts run once
  for (auto _ : state) host.RunFrame();
  state.SetLabel("5000 objects, 100 updating, 1000 tweens");
}
BENCHMARK(BM_RuntimeFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
