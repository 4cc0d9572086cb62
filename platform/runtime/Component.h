#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/runtime/Ref.h"

namespace korvath {

class SceneObject;
class Runtime;

// A timed continuation: runs later on the main thread unless cancelled or its owner is gone.
class Continuation {
 public:
  struct State;
  Continuation() = default;
  explicit Continuation(std::shared_ptr<State> state) : state_(std::move(state)) {}
  void Cancel();
  bool IsRunning() const;

 private:
  std::shared_ptr<State> state_;
};

// Behaviour attached to a scene object. Hooks run in the order: constructor, Awake (when the
// object is first active), OnEnable, Start (before the first Update while active), Update,
// LateUpdate, OnDisable, OnDestroy.
class Component : public Tracked {
 public:
  Component();
  ~Component() override;

  SceneObject& gameObject() const { return *object_; }
  Runtime& runtime() const;
  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;

  template <class T> T* GetComponent() const;

  // Continuations owned by this component; they stop when it is destroyed.
  Continuation Invoke(float seconds, std::function<void()> fn, bool realtime = false);
  Continuation InvokeRepeating(float delay, float interval, std::function<void()> fn, bool realtime = false);
  Continuation NextFrame(std::function<void()> fn);
  Continuation EndOfFrame(std::function<void()> fn);

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationQuit() {}

 protected:
  // True for a component whose Update and LateUpdate do nothing while its object has no
  // children: the runtime leaves it out of the frame's passes then.
  virtual bool IdleWhileChildless() const { return false; }

 private:
  friend class SceneObject;
  friend class Runtime;
  void RefreshLive();  // calls Awake/OnEnable/OnDisable as the active state requires
  // Puts it in the runtime's update passes, or takes it out, as its state now asks; called
  // wherever that state (live_, alive, its object's children coming or going) changes.
  void RefreshListed();
  void Kill() { MarkDead(); }

  // Place in the order of Starts: the registration count, followed, for a component registered
  // during another's Start, by that one's place and the count among its Start's registrations.
  struct StartOrder {
    uint64_t head = 0;
    // Compared like a vector of counts; a string keeps the usual one or two inline, unallocated.
    std::u32string tail;
    bool operator<(const StartOrder& o) const { return head != o.head ? head < o.head : tail < o.tail; }
  };

  SceneObject* object_;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool live_ = false;  // OnEnable called without a matching OnDisable
  bool startQueued_ = false;  // waits in the runtime's queue for Start
  uint64_t registeredPass_ = 0;  // the runtime's Start pass count when registered
  uint64_t updateOrder_ = 0;  // place in the update passes: the order of registration
  bool updates_ = false;      // has an Update of its own
  bool lateUpdates_ = false;  // has a LateUpdate of its own
  bool listed_ = false;  // in the runtime's update passes
  StartOrder startOrder_;
};

}  // namespace korvath

// GetComponent's body needs the whole scene object.
#include "platform/runtime/SceneObject.h"
