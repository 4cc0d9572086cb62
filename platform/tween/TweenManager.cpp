/*
 * Keeps one manager for each runtime and steps its tweens in the phase after the update. For finds
 * or makes the manager; the runtime's system owns it, while the registry holds only a weak handle.
 * Update and KillTweensOf walk by index up to a count taken beforehand, because callbacks may add
 * tweens, and Update removes dead and nested ones after its walk.
 */
#include "platform/tween/TweenManager.h"

#include <exception>

#include "platform/runtime/Runtime.h"

namespace korvath {

TweenManager::Registry& TweenManager::Managers() {
  static Registry managers;
  return managers;
}

TweenManager& TweenManager::For(Runtime& runtime) {
  Registry& managers = Managers();
  // A new runtime may reuse the address of one that is gone, so a match counts only if its manager
  // still locks.
  for (auto& [owner, manager] : managers)
    if (owner == &runtime)
      if (auto live = manager.lock()) return *live;
  std::erase_if(managers, [](const auto& entry) { return entry.second.expired(); });
  // The runtime's system holds the manager, so it goes when the runtime does.
  std::shared_ptr<TweenManager> manager(new TweenManager(runtime));
  runtime.AddSystem(FramePhase::AfterUpdate, [manager] { manager->Update(); });
  managers.emplace_back(&runtime, manager);
  return *manager;
}

TweenManager& TweenManager::Current() {
  Runtime* runtime = Runtime::Current();
  if (!runtime) {
    Log::Error("a tween needs a running scene");
    throw FatalError("a tween needs a running scene");
  }
  return For(*runtime);
}

TweenManager::~TweenManager() {
  // Die(false) runs no kill callbacks during teardown.
  for (size_t i = 0; i < tweens_.size(); ++i) tweens_[i]->Die(false);
}

void TweenManager::Update() {
  const FrameTime& time = runtime_.time();
  const size_t count = tweens_.size();  // tweens added meanwhile wait for the next update
  for (size_t i = 0; i < count; ++i) {
    // The list may grow and move its handles during a callback; the tween itself stays put, so
    // this pointer holds.
    Tween* tween = tweens_[i].get();
    if (tween->killed_ || tween->parent_) continue;
    try {
      if (tween->TargetGone())
        tween->Kill(false);
      else
        tween->Advance(tween->ignoreTimeScale_ ? time.unscaledDeltaTime : time.deltaTime);
    } catch (...) {
      // Reported through the runtime's error boundary; only this tween is abandoned.
      std::exception_ptr error = std::current_exception();
      Runtime::Guard("tween", [&error] { std::rethrow_exception(error); });
      tween->Kill(false);
    }
  }
  std::erase_if(tweens_, [](const TweenPtr& t) { return t->killed_ || t->parent_; });
}

int TweenManager::KillTweensOf(const Tracked* target, bool complete) {
  // Tweens without a target store null as well, so a null search would match them all.
  if (!target) return 0;
  int killed = 0;
  const size_t count = tweens_.size();  // tweens made by kill callbacks are left alone
  for (size_t i = 0; i < count; ++i) {
    Tween* tween = tweens_[i].get();
    if (tween->killed_ || tween->parent_ || tween->targetRaw_ != target) continue;
    tween->Kill(complete);
    ++killed;
  }
  return killed;
}

}  // namespace korvath
