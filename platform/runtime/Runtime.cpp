/*
 * Drives a scene frame by frame and owns its object tree. Tick advances the clocks, then runs
 * waiting Starts, updates, due continuations and late updates, with systems between them, and last
 * frees what Destroy has only marked. Hooks and callbacks run through Guard and may create,
 * destroy, enable or schedule at will, so the passes work on snapshots, marks or positions they
 * can find again.
 */
#include "platform/runtime/Runtime.h"

#include <algorithm>

#include "platform/runtime/BlockShelf.h"

namespace korvath {

// Shared by the runtime's queue and the Continuation handles, so a handle may outlive the run it
// stands for.
struct Continuation::State {
  Ref<Component> owner;
  Runtime::WaitKind kind;
  double due = 0;           // scaled or unscaled seconds, by kind
  float repeat = -1;        // interval; negative for a single run
  int frame = 0;            // frame in which it was scheduled
  std::function<void()> fn;
  bool done = false;
};

void Continuation::Cancel() {
  // Only marks; the next RunContinuations drops the entry and with it fn. This lets a repeating
  // callback cancel itself while it runs.
  if (state_) state_->done = true;
}

bool Continuation::IsRunning() const { return state_ && !state_->done && state_->owner; }

Runtime* Runtime::current_ = nullptr;

// Makes a runtime and its context current for one scope, then puts back what was current before,
// so that scopes can nest, as when the destructor calls Quit.
class Runtime::Entered {
 public:
  explicit Entered(Runtime& runtime)
      : runtime_(runtime),
        previousRuntime_(current_),
        previousContext_(runtime.context_ ? runtime.context_->Enter() : nullptr) {
    current_ = &runtime;
  }
  ~Entered() {
    if (runtime_.context_) runtime_.context_->Leave(previousContext_);
    current_ = previousRuntime_;
  }
  Entered(const Entered&) = delete;
  Entered& operator=(const Entered&) = delete;

 private:
  Runtime& runtime_;
  Runtime* previousRuntime_;
  RuntimeContext* previousContext_;
};

Runtime::Runtime(IClock* clock) : clock_(clock) {
  // A clock passed in is not owned and must outlive the runtime.
  if (!clock_) {
    ownClock_ = std::make_unique<SystemClock>();
    clock_ = ownClock_.get();
  }
  root_ = std::make_unique<SceneObject>(*this, "Scene");
  root_->sizeDelta = {1280, 720};
  current_ = this;
}

Runtime::~Runtime() {
  {
    Entered entered(*this);
    Quit();
    // The tree is taken down while this runtime is still current, and OnDestroy callbacks run
    // before any object is freed.
    for (SceneObject* child : root_->Children()) {
      child->Kill();
      child->DestroyCallbacks();
    }
    root_.reset();
  }
  // Waits until Entered has gone, because its destructor still calls Leave on this context.
  context_.reset();
  // Another runtime may have become current since; that one is left in place.
  if (current_ == this) current_ = nullptr;
}

void Runtime::SetContext(std::unique_ptr<RuntimeContext> context) {
  context_ = std::move(context);
  if (context_) context_->Enter();
}

void Runtime::Quit() {
  if (quitting_) return;
  Entered entered(*this);
  // Set before the hooks run, so that a hook calling Quit again returns at once.
  quitting_ = true;
  // Raw pointers will do for this list: Destroy only marks a component dead and leaves freeing to
  // FlushDestroyed, so one destroyed by an earlier hook can still be asked IsAlive and is skipped.
  std::vector<Component*> all = root_->GetComponentsInChildren<Component>(true);
  for (Component* c : all)
    if (c->IsAlive()) Guard("OnApplicationQuit", [c] { c->OnApplicationQuit(); });
}

SceneObject* Runtime::CreateObject(const std::string& name, SceneObject* parent) {
  if (!parent) parent = root_.get();
  auto object = std::make_unique<SceneObject>(*this, name);
  SceneObject* raw = object.get();
  parent->Adopt(std::move(object));
  raw->UpdateActiveInHierarchy();
  return raw;
}

SceneObject* Runtime::Find(const std::string& name) const { return root_->FindDescendant(name); }

void Runtime::Destroy(SceneObject* object) {
  if (!object || object->destroyed() || object == root_.get()) return;
  // The listeners of now: a listener may add or remove listeners.
  std::shared_ptr<const DestroyListeners> listeners = destroyListeners_;
  for (auto& entry : *listeners) Guard("destroy listener", [&] { entry.second(*object); });
  if (object->destroyed()) return;  // a listener destroyed it already
  // Only marked here. The memory stays until FlushDestroyed at the end of a tick, so code further
  // up the stack can finish with the object.
  object->Kill();
  object->destroyQueued_ = true;
  destroyQueue_.push_back(object);
}

// OnDisable and OnDestroy do not run here but in FlushDestroyed; weak references read as none at
// once.
void Runtime::Destroy(Component* component) {
  if (!component || !component->IsAlive()) return;
  component->Kill();
  componentDestroyQueue_.push_back(component);
}

// Gives a component its two places. Those registered during the Start of one placed {5} get {5, 0}
// and {5, 1}, after {5} and before {6}; one registered while {5, 0} starts gets {5, 0, 0}, still
// before {5, 1}. Update order is a plain running count, whatever is starting.
void Runtime::Register(Component* component, bool updates, bool lateUpdates) {
  component->registeredPass_ = startPassCount_;
  if (starting_) {
    component->startOrder_ = starting_->startOrder_;
    component->startOrder_.tail.push_back(static_cast<char32_t>(registeredInStart_++));
  } else {
    component->startOrder_.head = registrationCount_++;
  }
  component->updateOrder_ = updateOrders_++;
  component->updates_ = updates;
  component->lateUpdates_ = lateUpdates;
}

// Both lists stay sorted by updateOrder_, which is unique, so a binary search finds the slot or
// the entry itself. Call it only when listed_ really changes: erase takes whatever stands at the
// position found, and a second insert would run the component twice.
void Runtime::SetListed(Component* component, bool listed) {
  component->listed_ = listed;
  ++listChanges_;
  uint64_t order = component->updateOrder_;
  auto update = [&](std::vector<Registered>& list) {
    auto at = std::lower_bound(list.begin(), list.end(), order,
                               [](const Registered& r, uint64_t o) { return r.order < o; });
    if (listed)
      list.insert(at, Registered{component, order});
    else
      list.erase(at);
  };
  if (component->updates_) update(updating_);
  if (component->lateUpdates_) update(lateUpdating_);
}

// Call only from inside a catch block: the bare throw raises the current exception again to sort
// it by type, and with none in flight it ends the program.
void Runtime::LogAbandoned(const char* what) {
  try {
    throw;
  } catch (const FatalError& e) {
    Log::Debug(std::string("abandoned ") + what + " after a fatal error: " + e.what());
  } catch (const std::exception& e) {
    Log::Write(LogLevel::Exception, e.what(), std::string(" in ") + what);
  }
}

void Runtime::Tick(double dt) {
  Entered entered(*this);
  time_.unscaledDeltaTime = static_cast<float>(dt);
  time_.deltaTime = static_cast<float>(dt) * time_.timeScale;
  time_.time += time_.deltaTime;
  time_.unscaledTime += dt;
  // Counted before any hook runs, so work scheduled during this tick carries this frame's number
  // and NextFrame waits for the following tick, while work scheduled between ticks runs in this
  // one.
  time_.frameCount++;

  RunStarts();
  RunSystems(FramePhase::BeforeUpdate);
  RunUpdates(updating_, false);
  RunContinuations(false);
  RunSystems(FramePhase::AfterUpdate);
  RunUpdates(lateUpdating_, true);
  RunSystems(FramePhase::AfterLateUpdate);
  RunContinuations(true);
  // Last, so that nothing destroyed through Destroy is freed while the passes above hold pointers
  // to it.
  FlushDestroyed();
}

// Reversed on purpose: it sorts the latest first, which leaves the next to start at the back.
bool Runtime::StartsLater::operator()(const Component* a, const Component* b) const {
  return b->startOrder_ < a->startOrder_;
}

// While component 4 starts, enabling 7, registered before this pass, slots it into startPass_;
// enabling 2, whose turn has gone by, puts it in startQueue_ for the next frame.
void Runtime::QueueStart(Component* component) {
  if (component->started_ || component->startQueued_) return;
  component->startQueued_ = true;
  // One that was waiting when this pass began and comes after the running Start is still
  // checked in this pass; the rest wait for the next.
  bool thisPass = starting_ && component->registeredPass_ < startPassCount_ &&
                  starting_->startOrder_ < component->startOrder_;
  if (!thisPass) {
    startQueue_.push_back(component);
    return;
  }
  startPass_.insert(std::upper_bound(startPass_.begin(), startPass_.end(), component, StartsLater{}), component);
}

// A component waits in at most one of the two queues, so the first hit ends the search.
void Runtime::ForgetStart(Component* component) {
  for (auto* queue : {&startQueue_, &startPass_})
    if (auto it = std::find(queue->begin(), queue->end(), component); it != queue->end()) {
      queue->erase(it);
      return;
    }
}

void Runtime::RunStarts() {
  // Start runs once, before the first update, and only while active and enabled, in the order
  // of registration; a component registered during a Start comes in place of the one starting.
  ++startPassCount_;
  // The pass before ran until startPass_ was empty, so startQueue_ receives an empty vector with
  // its storage kept.
  startPass_.swap(startQueue_);
  // Queued mostly in the order of starting, in one run or two: then a merge does for the sort.
  auto earlier = [](const Component* a, const Component* b) { return StartsLater{}(b, a); };
  auto first = startPass_.begin(), last = startPass_.end();
  // Orders 3, 4, 5, 1, 2 form two rising runs and are merged; 3, 1, 2, 0 has a third run and is
  // sorted.
  if (auto run = std::is_sorted_until(first, last, earlier); run != last) {
    if (std::is_sorted_until(run, last, earlier) == last)
      std::inplace_merge(first, run, last, earlier);
    else
      std::sort(first, last, earlier);
  }
  // The earliest now stands at the back, where removal is cheap. The loop looks at the back afresh
  // each time, since a Start may insert or remove entries.
  std::reverse(first, last);
  while (!startPass_.empty()) {
    Component* c = startPass_.back();
    startPass_.pop_back();
    c->startQueued_ = false;
    // One that is inactive now just leaves the queue; RefreshLive queues it again when it becomes
    // active and enabled.
    if (!c->isActiveAndEnabled()) continue;
    c->started_ = true;
    starting_ = c;
    registeredInStart_ = 0;
    Guard("Start", [c] { c->Start(); });
    starting_ = nullptr;
  }
}

void Runtime::RunUpdates(std::vector<Registered>& list, bool late) {
  // In order, each one as its state is when its turn comes; components registered during the
  // pass wait for the next frame. An update may change the list: then the pass finds its place
  // again, after the component just run.
  uint64_t end = updateOrders_;
  uint64_t changes = listChanges_;
  for (size_t i = 0; i < list.size() && list[i].order < end;) {
    Component* c = list[i].component;
    // Copied before the hook, because the entry may be gone afterwards.
    uint64_t order = list[i].order;
    if (c->started_ && c->isActiveAndEnabled()) {
      if (late)
        Guard("LateUpdate", [c] { c->LateUpdate(); });
      else
        Guard("Update", [c] { c->Update(); });
    }
    if (listChanges_ == changes) {
      ++i;
      continue;
    }
    changes = listChanges_;
    // With orders 2, 5, 9, suppose 5 runs and 2 leaves the list: 9 moves to index 1, which a plain
    // ++i would skip. Searching for the first order above 5 finds it, and does so too if 5 itself
    // has left.
    i = static_cast<size_t>(std::upper_bound(list.begin(), list.end(), order,
                                             [](uint64_t o, const Registered& r) { return o < r.order; }) -
                            list.begin());
  }
}

int Runtime::AddSystem(FramePhase phase, std::function<void()> run) {
  systems_.push_back(std::make_shared<System>(System{nextSystemId_, phase, std::move(run)}));
  return nextSystemId_++;
}

void Runtime::RemoveSystem(int id) {
  // Only marked here: a system may remove itself (or another) while the systems run.
  for (auto& s : systems_)
    if (s->id == id) s->removed = true;
  // Erasing during RunSystems would shift the indices it walks by; it sweeps the marked ones
  // itself when done.
  if (!runningSystems_) std::erase_if(systems_, [](const auto& s) { return s->removed; });
}

int Runtime::AddDestroyListener(std::function<void(SceneObject&)> listener) {
  int id = nextSystemId_++;
  // Replaces the list instead of changing it, as a Destroy under way may be walking the old one; a
  // listener added now is first told of the next Destroy.
  auto listeners = std::make_shared<DestroyListeners>(*destroyListeners_);
  listeners->emplace_back(id, std::move(listener));
  destroyListeners_ = std::move(listeners);
  return id;
}

void Runtime::RemoveDestroyListener(int id) {
  auto listeners = std::make_shared<DestroyListeners>(*destroyListeners_);
  std::erase_if(*listeners, [id](const auto& entry) { return entry.first == id; });
  destroyListeners_ = std::move(listeners);
}

void Runtime::RunSystems(FramePhase phase) {
  runningSystems_ = true;
  // The size is read anew each round, so a system added meanwhile for this same phase still runs
  // in this pass.
  for (size_t i = 0; i < systems_.size(); ++i) {
    if (systems_[i]->phase != phase || systems_[i]->removed) continue;
    std::shared_ptr<System> system = systems_[i];  // stays alive if the list changes meanwhile
    Guard("system", [&system] { system->run(); });
  }
  runningSystems_ = false;
  std::erase_if(systems_, [](const auto& s) { return s->removed; });
}

Continuation Runtime::Schedule(Component* owner, WaitKind kind, float seconds, float repeat,
                               std::function<void()> fn) {
  auto state = MakeShelved<Continuation::State>();
  state->owner = Ref<Component>(owner);
  state->kind = kind;
  state->repeat = repeat;
  state->frame = time_.frameCount;
  state->fn = std::move(fn);
  double now = kind == WaitKind::SecondsRealtime ? time_.unscaledTime : time_.time;
  // A negative delay counts as 0, and even then the frame check in RunContinuations holds a timed
  // wait back until a later frame.
  state->due = now + std::max(0.0f, seconds);
  continuations_.push_back(state);
  return Continuation(state);
}

void Runtime::RunContinuations(bool endOfFrame) {
  // Fixed up front: continuations scheduled by the callbacks wait for a later pass.
  size_t count = continuations_.size();
  for (size_t i = 0; i < count; ++i) {
    // A copy, since a callback that schedules more can make the vector move its storage.
    auto state = continuations_[i];
    if (state->done || !state->owner) {
      state->done = true;
      continue;
    }
    bool due = false;
    switch (state->kind) {
      case WaitKind::Seconds: due = !endOfFrame && state->frame < time_.frameCount && time_.time >= state->due; break;
      case WaitKind::SecondsRealtime:
        due = !endOfFrame && state->frame < time_.frameCount && time_.unscaledTime >= state->due;
        break;
      case WaitKind::NextFrame: due = !endOfFrame && state->frame < time_.frameCount; break;
      case WaitKind::EndOfFrame: due = endOfFrame; break;
    }
    if (!due) continue;
    if (state->repeat >= 0) {
      // Steps from the due time, not from now, so lateness does not add up. With interval 0.1, due
      // 1.0 and time 1.35 it runs once and is due at 1.1, then catches up by one run a frame.
      state->due += std::max(state->repeat, 1e-6f);
      state->frame = time_.frameCount;
    } else {
      // Marked before the call, so IsRunning is already false inside the callback.
      state->done = true;
    }
    Guard("continuation", state->fn);
  }
  continuations_.erase(std::remove_if(continuations_.begin(), continuations_.end(),
                                      [](const auto& s) { return s->done; }),
                       continuations_.end());
}

void Runtime::FlushDestroyed() {
  // The queues are taken while they are worked through (hooks may queue more) and handed back
  // empty, so that their storage serves the next frames.
  std::vector<Component*> components;
  std::vector<SceneObject*> objects;
  // Repeats until both queues are empty, so whatever the hooks destroy goes in this same flush.
  while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
    components.swap(componentDestroyQueue_);
    for (Component* c : components) {
      SceneObject* owner = c->object_;
      if (owner->destroyQueued_) continue;  // goes with its object
      // Needed here because RefreshLive ignores dead components, so no other call would pair their
      // OnEnable. OnDestroy likewise goes only to those that had their Awake.
      if (c->live_) {
        c->live_ = false;
        Guard("OnDisable", [c] { c->OnDisable(); });
      }
      if (c->awoken_) Guard("OnDestroy", [c] { c->OnDestroy(); });
      owner->RemoveComponent(c);
    }
    components.clear();
    objects.swap(destroyQueue_);
    // An object whose ancestor is also queued goes with the ancestor.
    std::erase_if(objects, [](const SceneObject* o) {
      for (SceneObject* p = o->parent_; p; p = p->parent_)
        if (p->destroyQueued_) return true;
      return false;
    });
    // All callbacks run before the first Detach, so a hook can still reach the other objects of
    // this batch.
    for (SceneObject* o : objects) o->DestroyCallbacks();
    for (SceneObject* o : objects) o->Detach();  // the returned owner frees the subtree
    objects.clear();
  }
  // Both pairs are empty by now; the swaps keep whichever storage is larger.
  if (componentDestroyQueue_.capacity() < components.capacity()) componentDestroyQueue_.swap(components);
  if (destroyQueue_.capacity() < objects.capacity()) destroyQueue_.swap(objects);
}

// A second registration under the same name replaces the first.
void Runtime::RegisterTemplate(const std::string& name, TemplateBuilder build) { templates_[name] = std::move(build); }

SceneObject* Runtime::Instantiate(const std::string& templateName, SceneObject* parent, bool worldPositionStays) {
  auto it = templates_.find(templateName);
  // An unknown name throws before anything is created.
  if (it == templates_.end()) throw FatalError("no template named " + templateName);
  // Built at the scene root, where local and world placement agree, then moved.
  SceneObject* object = CreateObject(templateName, nullptr);
  it->second(*object);
  if (parent) object->SetParent(parent, worldPositionStays);
  return object;
}

}  // namespace korvath
