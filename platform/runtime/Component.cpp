/*
 * Works out what a component should be doing from its enabled flag, its object's active state and
 * whether it is alive, and calls the hooks that close the gap. SetEnabled feeds RefreshLive, which
 * queues Start, runs Awake once, then OnEnable or OnDisable, and has RefreshListed settle the
 * place in the update passes. The timers hand their work to Runtime::Schedule with the component
 * as owner.
 */
#include "platform/runtime/Component.h"

#include "platform/runtime/Runtime.h"
#include "platform/runtime/SceneObject.h"

namespace korvath {

Component::Component() : object_(detail::ConstructingObject()) {
  if (!object_) throw std::logic_error("components are made with SceneObject::AddComponent");
}

// The runtime keeps raw pointers in its Start queues and update lists, so they must be taken out
// before the memory goes.
Component::~Component() {
  if (startQueued_) runtime().ForgetStart(this);
  if (listed_) runtime().SetListed(this, false);
}

Runtime& Component::runtime() const { return object_->runtime(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  RefreshLive();
}

void Component::RefreshLive() {
  if (!IsAlive()) return;
  bool active = object_->activeInHierarchy();
  // Every change that can make a component startable ends here, so Start waits in no scan.
  if (active && enabled_) runtime().QueueStart(this);
  if (active && !awoken_) {
    // Set before the hook, so that a nested RefreshLive does not run Awake twice.
    awoken_ = true;
    Runtime::Guard("Awake", [this] { Awake(); });
    if (!IsAlive()) return;
  }
  // Reads enabled_ afresh: an Awake that disables its own component gets no OnEnable.
  bool wanted = active && enabled_;
  if (wanted == live_) return;
  live_ = wanted;
  RefreshListed();
  if (wanted)
    Runtime::Guard("OnEnable", [this] { OnEnable(); });
  else
    Runtime::Guard("OnDisable", [this] { OnDisable(); });
}

void Component::RefreshListed() {
  bool wanted = (updates_ || lateUpdates_) && live_ && IsAlive() &&
                !(IdleWhileChildless() && object_->ChildCount() == 0);
  if (wanted != listed_) runtime().SetListed(this, wanted);
}

Continuation Component::Invoke(float seconds, std::function<void()> fn, bool realtime) {
  return runtime().Schedule(this, realtime ? Runtime::WaitKind::SecondsRealtime : Runtime::WaitKind::Seconds,
                            seconds, -1, std::move(fn));
}

Continuation Component::InvokeRepeating(float delay, float interval, std::function<void()> fn, bool realtime) {
  return runtime().Schedule(this, realtime ? Runtime::WaitKind::SecondsRealtime : Runtime::WaitKind::Seconds,
                            delay, interval, std::move(fn));
}

Continuation Component::NextFrame(std::function<void()> fn) {
  return runtime().Schedule(this, Runtime::WaitKind::NextFrame, 0, -1, std::move(fn));
}

Continuation Component::EndOfFrame(std::function<void()> fn) {
  return runtime().Schedule(this, Runtime::WaitKind::EndOfFrame, 0, -1, std::move(fn));
}

}  // namespace korvath
