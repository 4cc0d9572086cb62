#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/Clock.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/SceneObject.h"

namespace korvath {

// Frame time as the game reads it.
struct FrameTime {
  float deltaTime = 0;          // scaled
  float unscaledDeltaTime = 0;
  double time = 0;              // scaled seconds since start
  double unscaledTime = 0;
  float timeScale = 1;
  int frameCount = 0;
};

// What the game keeps beside a scene (the platform knows nothing of it): owned by the runtime,
// gone after the scene's objects, and current around every frame, quit and destroy it runs.
class RuntimeContext {
 public:
  virtual ~RuntimeContext() = default;
  virtual RuntimeContext* Enter() = 0;                // becomes current; returns the one it replaced
  virtual void Leave(RuntimeContext* previous) = 0;  // previous is current again
};

// Points of a frame where platform systems (events, tweens) run.
enum class FramePhase { BeforeUpdate, AfterUpdate, AfterLateUpdate };

// The one scene: its object tree, frame loop, timed continuations and deferred destroy.
class Runtime {
 public:
  explicit Runtime(IClock* clock = nullptr);
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  // The runtime that is ticking, or else the last made.
  static Runtime* Current() { return current_; }

  // The game's context for this scene; current at once, and during every frame from now on.
  void SetContext(std::unique_ptr<RuntimeContext> context);
  RuntimeContext* context() const { return context_.get(); }

  SceneObject& root() { return *root_; }
  SceneObject* CreateObject(const std::string& name, SceneObject* parent = nullptr);
  SceneObject* Find(const std::string& name) const;  // anywhere in the scene, depth first
  void Destroy(SceneObject* object);                 // reads as destroyed at once, freed at frame end
  void Destroy(Component* component);

  // One frame of dt seconds (unscaled).
  void Tick(double dt);
  const FrameTime& time() const { return time_; }
  void SetTimeScale(float scale) { time_.timeScale = scale; }
  IClock& clock() const { return *clock_; }
  double realtimeSinceStartup() const { return clock_->Seconds(); }
  int targetFrameRate() const { return targetFrameRate_; }
  void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
  bool quitting() const { return quitting_; }
  void Quit();  // OnApplicationQuit to every component, once

  int AddSystem(FramePhase phase, std::function<void()> run);
  void RemoveSystem(int id);
  // Called by Destroy(SceneObject*) while the object still reads as alive (the event system
  // sends pointer exits to it).
  int AddDestroyListener(std::function<void(SceneObject&)> listener);
  void RemoveDestroyListener(int id);

  // Named templates (the scene's prefabs): build an object tree under a new object.
  using TemplateBuilder = std::function<void(SceneObject& root)>;
  void RegisterTemplate(const std::string& name, TemplateBuilder build);
  bool HasTemplate(const std::string& name) const { return templates_.count(name) != 0; }
  SceneObject* Instantiate(const std::string& templateName, SceneObject* parent, bool worldPositionStays = false);

  // Runs fn inside the error boundary: a fatal error or exception abandons only fn.
  // Returns false when fn was abandoned.
  template <class Fn>
  static bool Guard(const char* what, Fn&& fn) {
    try {
      fn();
      return true;
    } catch (...) {
      LogAbandoned(what);
    }
    return false;
  }

  // Continuations (Component's Invoke and friends end here).
  enum class WaitKind { Seconds, SecondsRealtime, NextFrame, EndOfFrame };
  Continuation Schedule(Component* owner, WaitKind kind, float seconds, float repeat, std::function<void()> fn);

 private:
  friend class SceneObject;
  friend class Component;
  class Entered;  // this runtime and its context current for a scope
  // An entry of an update pass; the passes keep to updateOrder_ and hold only components that
  // are live (and not idle), each taking itself out when that ends or it is freed.
  struct Registered {
    Component* component;
    uint64_t order;
  };
  void Register(Component* component, bool updates, bool lateUpdates);
  void SetListed(Component* component, bool listed);
  void QueueStart(Component* component);  // once it may be active and enabled
  void ForgetStart(Component* component);  // a queued one is going
  struct StartsLater {  // order of startPass_ (an object, so that the sort can inline it)
    bool operator()(const Component* a, const Component* b) const;
  };
  void RunStarts();
  static void LogAbandoned(const char* what);  // inside a catch: logs a fatal error or exception, rethrows others
  void RunUpdates(std::vector<Registered>& list, bool late);
  void RunSystems(FramePhase phase);
  void RunContinuations(bool endOfFrame);
  void FlushDestroyed();

  static Runtime* current_;
  IClock* clock_;
  std::unique_ptr<IClock> ownClock_;
  std::unique_ptr<RuntimeContext> context_;  // outlives root_
  std::unique_ptr<SceneObject> root_;
  FrameTime time_;
  int targetFrameRate_ = 60;
  bool quitting_ = false;

  // Components not started yet that may be startable, and the pass being run (sorted, the next
  // to start at the back). A queued component takes itself out when it is freed.
  std::vector<Component*> startQueue_;
  std::vector<Component*> startPass_;
  uint64_t startPassCount_ = 0;
  uint64_t registrationCount_ = 0;
  Component* starting_ = nullptr;  // whose Start is running
  uint32_t registeredInStart_ = 0;
  std::vector<Registered> updating_;
  std::vector<Registered> lateUpdating_;
  uint64_t updateOrders_ = 0;  // the next component's updateOrder_
  uint64_t listChanges_ = 0;   // counts the changes of the passes' lists
  std::vector<std::shared_ptr<Continuation::State>> continuations_;
  std::vector<SceneObject*> destroyQueue_;
  std::vector<SceneObject*> refreshStack_;  // SceneObject::RefreshComponents' copies of children
  std::vector<Component*> componentDestroyQueue_;
  struct System {
    int id;
    FramePhase phase;
    std::function<void()> run;
    bool removed = false;
  };
  bool runningSystems_ = false;
  std::vector<std::shared_ptr<System>> systems_;
  int nextSystemId_ = 1;
  // Replaced, never changed in place: a Destroy calls the listeners of its start.
  using DestroyListeners = std::vector<std::pair<int, std::function<void(SceneObject&)>>>;
  std::shared_ptr<const DestroyListeners> destroyListeners_ = std::make_shared<DestroyListeners>();
  std::map<std::string, TemplateBuilder> templates_;
};

}  // namespace korvath
