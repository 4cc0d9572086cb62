/*
 * Turns queued host input into calls on the handler components of scene objects. Once a frame
 * Process clears the per-frame key sets, delivers the queue in order, checks held presses for long
 * presses and refreshes the mouse's hover. Deliver raycasts pointer events to a hit object, and
 * the Handle methods search upwards from it for the object that takes the press, drag or click,
 * which the Pointer record keeps until release. Handlers may destroy objects or change the
 * selection, so targets are held as Refs and state is often updated before handlers run.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>

#include "platform/runtime/ComponentCast.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/SceneObject.h"
#include "platform/ui/AlphaGroup.h"
#include "platform/ui/Canvas.h"

namespace korvath {

namespace {

// A function-local static, so the list exists before the first constructor uses it, whatever the
// order of static initialisation.
std::vector<EventSystem*>& instances() {
  static std::vector<EventSystem*> list;
  return list;
}

// The live components of object implementing H (active and enabled ones unless anyState).
template <class H>
std::vector<std::pair<Ref<Component>, H*>> HandlersOn(const SceneObject& object, bool anyState = false) {
  // Collected before a handler runs, so one that adds or removes components cannot disturb the
  // iteration. The Ref beside each pointer lets callers check that the component still exists.
  std::vector<std::pair<Ref<Component>, H*>> out;
  for (auto& c : object.components())
    if (auto* h = ComponentCast<H>(c.get()); h && c->IsAlive() && (anyState || c->isActiveAndEnabled()))
      out.emplace_back(Ref<Component>(c.get()), h);
  return out;
}

template <class H>
bool HasHandler(const SceneObject& object) {
  for (auto& c : object.components())
    if (ComponentCast<H>(c.get()) && c->IsAlive() && c->isActiveAndEnabled()) return true;
  return false;
}

// The first object from `from` upwards with a handler H; with `interactive`, objects under an
// alpha group that forbids interaction are passed over.
template <class H>
SceneObject* FindHandler(SceneObject* from, bool interactive) {
  // An object whose group forbids interaction does not end the search: its parents are still
  // tried.
  for (SceneObject* o = from; o; o = o->parent())
    if (HasHandler<H>(*o) && (!interactive || AlphaGroup::AllowsInteraction(*o))) return o;
  return nullptr;
}

// Calls fn on every handler H of target, each inside the error boundary.
template <class H, class Fn>
void Execute(SceneObject* target, Fn fn) {
  if (!target) return;
  // The list is fixed at the start, so a component disabled by an earlier handler here is still
  // called, while one whose ref has emptied is skipped.
  for (auto& [ref, handler] : HandlersOn<H>(*target))
    if (ref) Runtime::Guard("pointer handler", [&, h = handler] { fn(*h); });
}

}  // namespace

EventSystem::EventSystem() : runtime_(&runtime()) {
  instances().push_back(this);
  systemId_ = runtime_->AddSystem(FramePhase::BeforeUpdate, [this] {
    if (isActiveAndEnabled()) Process();
  });
  destroyListenerId_ = runtime_->AddDestroyListener([this](SceneObject& object) { OnObjectDestroyed(object); });
}

// Both callbacks capture this, so they must be removed before the object goes.
EventSystem::~EventSystem() {
  runtime_->RemoveSystem(systemId_);
  runtime_->RemoveDestroyListener(destroyListenerId_);
  std::erase(instances(), this);
}

EventSystem* EventSystem::For(const Runtime& runtime) {
  // Searched from the newest, so with several live systems on one runtime the last created wins.
  for (auto it = instances().rbegin(); it != instances().rend(); ++it)
    if ((*it)->runtime_ == &runtime && (*it)->IsAlive()) return *it;
  return nullptr;
}

// Host input: queued until the next frame.
void EventSystem::Push(EventKind kind, int pointer, Vec2 position, Key key, std::string text, Vec2 delta) {
  QueuedEvent e;
  e.kind = kind;
  e.pointer = pointer;
  e.position = position;
  e.key = key;
  e.text = std::move(text);
  e.delta = delta;
  queue_.push_back(std::move(e));
}

void EventSystem::PointerDown(int id, Vec2 screen) { Push(EventKind::Down, id, screen); }
void EventSystem::PointerMove(int id, Vec2 screen) { Push(EventKind::Move, id, screen); }
void EventSystem::PointerUp(int id, Vec2 screen) { Push(EventKind::Up, id, screen); }
void EventSystem::PointerLeave(int id) { Push(EventKind::Leave, id); }
void EventSystem::Scroll(Vec2 screen, Vec2 notches) {
  Push(EventKind::Scroll, PointerEventData::kMouse, screen, Key::None, {}, notches);
}
void EventSystem::KeyDown(Key key) { Push(EventKind::KeyDown, 0, {}, key); }
void EventSystem::KeyUp(Key key) { Push(EventKind::KeyUp, 0, {}, key); }
void EventSystem::TextInput(const std::string& utf8) { Push(EventKind::Text, 0, {}, Key::None, utf8); }

bool EventSystem::anyInputHeld() const {
  if (held_.any()) return true;
  return std::any_of(pointersState_.begin(), pointersState_.end(), [](const Pointer& p) { return p.pressed; });
}

SceneObject* EventSystem::RaycastObject(Vec2 screen) {
  // The draw list is rebuilt on each call, so a hit takes account of what earlier handlers in the
  // same frame moved, showed or hid. It also makes each call cost a full build.
  drawList_.Build(*runtime_);
  const DrawItem* hit = drawList_.Raycast(screen);
  return hit ? &hit->graphic->gameObject() : nullptr;
}

void EventSystem::SetSelectedGameObject(SceneObject* object) {
  // Selecting the current object again calls no handler.
  if (selected_.Get() == object) return;
  SceneObject* old = selected_.Get();
  // Stored before the handlers run, so OnDeselect already sees the new selection and can itself
  // select something else.
  selected_ = object;
  if (old) {
    // anyState includes disabled components: a control that drops its selection while being
    // disabled must still hear the deselect to end its edit.
    for (auto& [ref, h] : HandlersOn<ISelectHandler>(*old, true))
      if (ref) Runtime::Guard("deselect", [h = h] { h->OnDeselect(); });
  }
  // Checked again because a deselect handler may have changed the selection; then this object is
  // no longer selected and must not hear OnSelect.
  if (object && selected_.Get() == object) Execute<ISelectHandler>(object, [](ISelectHandler& h) { h.OnSelect(); });
}

void EventSystem::Process() {
  // The pressed and released sets last until the next Process. A key pressed and released within
  // one batch is in both, though no longer held.
  down_.reset();
  up_.reset();
  PruneHover();
  // Input pushed by a handler goes to the emptied queue_ and waits for the next frame, so the
  // loop's vector does not change under it.
  processing_.swap(queue_);
  for (const QueuedEvent& e : processing_) Deliver(e);
  processing_.clear();
  // Runs after delivery, so a release arriving in this frame ends the press before it can count as
  // long.
  for (Pointer& p : pointersState_) CheckLongPress(p);
  // Widgets move and appear under a resting mouse too.
  for (Pointer& p : pointersState_)
    if (p.data.pointerId == PointerEventData::kMouse && !p.outside) UpdateHover(p, RaycastObject(p.data.position));

  // Copied last, so handlers running during delivery still see the previous frame's list. A touch
  // that begins and ends in one batch never appears in it.
  pointerList_.resize(pointersState_.size());
  for (size_t i = 0; i < pointersState_.size(); ++i)
    pointerList_[i] = {pointersState_[i].data.pointerId, pointersState_[i].data.position, pointersState_[i].pressed};
}

EventSystem::Pointer& EventSystem::PointerFor(int id) {
  for (Pointer& p : pointersState_)
    if (p.data.pointerId == id) return p;
  // Growing the vector can move its elements, so a Pointer reference holds only until the next
  // pointer is added or erased.
  pointersState_.emplace_back();
  pointersState_.back().data.pointerId = id;
  return pointersState_.back();
}

void EventSystem::MovePointer(Pointer& p, Vec2 screen) {
  p.data.delta = screen - p.data.position;
  p.data.position = screen;
  p.data.worldPosition = Canvas::ScreenToWorld(*runtime_, screen);
  // A positioned event means the pointer is back in the window, so resting hover updates resume
  // for the mouse.
  p.outside = false;
}

void EventSystem::Deliver(const QueuedEvent& e) {
  switch (e.kind) {
    case EventKind::Down: {
      Pointer& p = PointerFor(e.pointer);
      MovePointer(p, e.position);
      // MovePointer measured from wherever this pointer was last known, or from its initial
      // position if new. That jump is no movement of the press.
      p.data.delta = {};
      SceneObject* hit = RaycastObject(e.position);
      // Hover goes first, so an object hears OnPointerEnter before OnPointerDown.
      UpdateHover(p, hit);
      HandleDown(p, hit);
      break;
    }
    case EventKind::Move: {
      Pointer& p = PointerFor(e.pointer);
      MovePointer(p, e.position);
      UpdateHover(p, RaycastObject(e.position));
      HandleMove(p);
      break;
    }
    case EventKind::Up: {
      Pointer& p = PointerFor(e.pointer);
      MovePointer(p, e.position);
      SceneObject* hit = RaycastObject(e.position);
      // The press ends before hover changes, so up, click and end-drag handlers run before any
      // exit caused by this release.
      HandleUp(p, hit);
      if (e.pointer == PointerEventData::kMouse) {
        UpdateHover(p, hit);
      } else {
        ExitAll(p);  // a lifted finger hovers nothing
        std::erase_if(pointersState_, [id = e.pointer](const Pointer& q) { return q.data.pointerId == id; });
      }
      break;
    }
    case EventKind::Leave: {
      Pointer& p = PointerFor(e.pointer);
      ExitAll(p);
      p.outside = true;
      // A pressed pointer is kept after leaving, so its later moves and release still reach the
      // objects that took the press and drag.
      if (!p.pressed)
        std::erase_if(pointersState_, [id = e.pointer](const Pointer& q) { return q.data.pointerId == id; });
      break;
    }
    case EventKind::Scroll: {
      // Scrolling uses fresh event data, leaving the mouse's press, drag and hover state alone.
      PointerEventData data;
      data.position = e.position;
      data.worldPosition = Canvas::ScreenToWorld(*runtime_, e.position);
      data.scrollDelta = e.delta;
      SceneObject* hit = RaycastObject(e.position);
      data.pointerEnter = hit;
      Execute<IScrollHandler>(FindHandler<IScrollHandler>(hit, true),
                              [&](IScrollHandler& h) { h.OnScroll(data); });
      break;
    }
    case EventKind::KeyDown:
      // Set before the handler runs, so it can already query this key and its modifiers. A
      // repeated KeyDown sets down_ and calls the handler again.
      held_.set(Index(e.key));
      down_.set(Index(e.key));
      Execute<IKeyboardHandler>(selected_.Get(), [&](IKeyboardHandler& h) { h.OnKeyDown(e.key); });
      break;
    case EventKind::KeyUp:
      held_.reset(Index(e.key));
      up_.set(Index(e.key));
      break;
    case EventKind::Text:
      Execute<IKeyboardHandler>(selected_.Get(), [&](IKeyboardHandler& h) { h.OnTextInput(e.text); });
      break;
  }
}

// Hover: every object from the hit object up to the root is entered; moving to another object
// exits those that are not above the new one.
void EventSystem::UpdateHover(Pointer& p, SceneObject* hit) {
  p.data.pointerEnter = hit;
  chain_.clear();
  for (SceneObject* o = hit; o; o = o->parent()) chain_.push_back(o);
  for (size_t i = 0; i < p.hovered.size(); ++i) {
    SceneObject* o = p.hovered[i].object.Get();
    if (o && std::find(chain_.begin(), chain_.end(), o) == chain_.end()) Exit(p, p.hovered[i]);
  }
  std::erase_if(p.hovered, [](const HoverEntry& h) { return !h.object; });

  bool same = p.hovered.size() == chain_.size();
  for (size_t i = 0; same && i < chain_.size(); ++i) same = p.hovered[i].object.Get() == chain_[i];
  // An unchanged chain calls nothing, so running this each frame for a resting mouse repeats no
  // enter.
  if (same) return;

  std::vector<HoverEntry> next;
  std::vector<size_t> fresh;
  for (SceneObject* o : chain_) {
    auto it = std::find_if(p.hovered.begin(), p.hovered.end(), [o](const HoverEntry& h) { return h.object.Get() == o; });
    if (it != p.hovered.end()) {
      next.push_back(std::move(*it));
    } else {
      fresh.push_back(next.size());
      next.push_back({Ref<SceneObject>(o), {}});
    }
  }
  // The new list is in place before any enter handler runs, so if one destroys a hovered object,
  // OnObjectDestroyed finds its entry and sends the exit.
  p.hovered = std::move(next);
  for (size_t index : fresh) {
    SceneObject* o = p.hovered[index].object.Get();
    if (!o) continue;
    for (auto& [ref, h] : HandlersOn<IPointerEnterHandler>(*o)) {
      if (!ref) continue;
      Runtime::Guard("pointer enter", [&, h = h] { h->OnPointerEnter(p.data); });
      // An exit may have come already (the object destroyed inside a handler).
      if (ref && p.hovered[index].object) p.hovered[index].entered.push_back(ref);
    }
  }
}

void EventSystem::Exit(Pointer& p, HoverEntry& entry) {
  std::vector<Ref<Component>> entered;
  // The entry is emptied before handlers run. If one destroys the object, the nested Exit finds
  // nothing left to tell, so no component hears the same exit twice. Components disabled since the
  // enter are still told.
  entered.swap(entry.entered);
  entry.object.Reset();
  for (Ref<Component>& ref : entered) {
    if (auto* h = dynamic_cast<IPointerExitHandler*>(ref.Get()))
      Runtime::Guard("pointer exit", [&] { h->OnPointerExit(p.data); });
  }
}

void EventSystem::ExitAll(Pointer& p) {
  p.data.pointerEnter.Reset();
  for (size_t i = 0; i < p.hovered.size(); ++i) Exit(p, p.hovered[i]);
  p.hovered.clear();
}

// Objects deactivated since the last frame get their exit here, before new input is delivered.
void EventSystem::PruneHover() {
  for (Pointer& p : pointersState_) {
    for (size_t i = 0; i < p.hovered.size(); ++i) {
      SceneObject* o = p.hovered[i].object.Get();
      if (o && !o->activeInHierarchy()) Exit(p, p.hovered[i]);
    }
    std::erase_if(p.hovered, [](const HoverEntry& h) { return !h.object; });
  }
}

void EventSystem::OnObjectDestroyed(SceneObject& object) {
  for (Pointer& p : pointersState_)
    for (size_t i = 0; i < p.hovered.size(); ++i) {
      SceneObject* o = p.hovered[i].object.Get();
      // Exits must be sent now: once a ref is empty, UpdateHover drops the entry without a call.
      // Entries are emptied but not erased, since a caller up the stack may be walking this list
      // by index.
      if (o && o->IsChildOf(&object)) Exit(p, p.hovered[i]);
    }
}

void EventSystem::HandleDown(Pointer& p, SceneObject* hit) {
  PointerEventData& d = p.data;
  p.pressed = true;
  p.movedFar = false;
  p.longPressDone = false;
  // Kept apart from pointerPress because the long press search starts at the object hit, which may
  // lie below the one that took the press.
  p.rawPress = hit;
  d.pressPosition = d.position;
  d.pressTime = runtime_->time().unscaledTime;
  d.eligibleForClick = true;
  d.dragging = false;
  d.longPressed = false;

  // Pressing anything but the selected control deselects it (a control selects itself).
  if (FindHandler<ISelectHandler>(hit, false) != selected_.Get()) SetSelectedGameObject(nullptr);

  SceneObject* press = FindHandler<IPointerDownHandler>(hit, true);
  // An object with just a click handler is still remembered, so HandleUp can match it. If a child
  // takes the press and its parent has the click handler, the two differ and no click follows.
  d.pointerPress = press ? press : FindHandler<IPointerClickHandler>(hit, true);
  d.pointerDrag = FindHandler<IDragHandler>(hit, true);
  Execute<IPointerDownHandler>(press, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
}

void EventSystem::HandleMove(Pointer& p) {
  if (!p.pressed) return;
  PointerEventData& d = p.data;
  // Stays set until the next press, so returning to the start does not allow a long press again.
  // With a threshold of 10, a move of (6, 8) has length 10 and counts.
  if ((d.position - d.pressPosition).Length() >= dragThreshold) p.movedFar = true;
  SceneObject* drag = d.pointerDrag.Get();
  if (drag && !d.dragging) {
    bool threshold = true;
    // One handler answering false is enough to start the drag at once.
    for (auto& [ref, h] : HandlersOn<IDragHandler>(*drag)) threshold = threshold && h->DragNeedsThreshold();
    if (!threshold || p.movedFar) {
      d.dragging = true;
      Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
      // Dragging a list by a button inside it releases the button without a click. If one object
      // takes both press and drag, it keeps the press and can still be clicked.
      if (d.pointerPress.Get() != drag) {
        // The drag takes the pointer from whatever was pressed.
        Execute<IPointerUpHandler>(d.pointerPress.Get(), [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
        d.eligibleForClick = false;
        d.pointerPress.Reset();
      }
    }
  }
  // Read again because a handler above may have destroyed the drag object. The move that begins a
  // drag also delivers its first OnDrag.
  if (d.dragging) Execute<IDragHandler>(d.pointerDrag.Get(), [&](IDragHandler& h) { h.OnDrag(d); });
}

void EventSystem::HandleUp(Pointer& p, SceneObject* hit) {
  if (!p.pressed) return;
  PointerEventData& d = p.data;
  SceneObject* press = d.pointerPress.Get();
  Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
  SceneObject* click = FindHandler<IPointerClickHandler>(hit, true);
  // The release must find the same object that took the press; sliding off a button and letting go
  // gives OnPointerUp but no click.
  if (press && press == click && d.eligibleForClick) {
    // A click handler may destroy its own object, and then onClicked is not raised.
    Ref<SceneObject> clicked(press);
    Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
    if (clicked) onClicked.Invoke(clicked.Get());
  }
  if (d.dragging) Execute<IEndDragHandler>(d.pointerDrag.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(d); });
  // Cleared last, so the up, click and end-drag handlers can still read the press and drag state.
  p.pressed = false;
  d.dragging = false;
  d.eligibleForClick = false;
  d.pointerPress.Reset();
  d.pointerDrag.Reset();
  p.rawPress.Reset();
}

void EventSystem::CheckLongPress(Pointer& p) {
  if (!p.pressed || p.longPressDone || p.movedFar || p.data.dragging) return;
  if (runtime_->time().unscaledTime - p.data.pressTime < longPressTime) return;
  // Set even when no handler is found, so the search runs once per press. Without a handler the
  // press stays eligible for a click.
  p.longPressDone = true;
  SceneObject* target = FindHandler<ILongPressHandler>(p.rawPress.Get(), true);
  if (!target) return;
  // pointerPress stays as it is, so the pressed object still hears OnPointerUp on release.
  p.data.longPressed = true;
  p.data.eligibleForClick = false;
  Execute<ILongPressHandler>(target, [&](ILongPressHandler& h) { h.OnLongPress(p.data); });
}

}  // namespace korvath
