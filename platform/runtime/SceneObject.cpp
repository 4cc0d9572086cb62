/*
 * Keeps the scene tree and works out where its nodes lie. A parent owns its children and
 * components through unique_ptr while parent_ is a plain pointer back up, so a move hands the
 * owning pointer from Detach to Adopt. Activity is cached in activeInHierarchy_: the flags of the
 * whole subtree are settled first, and only then does RefreshComponents let components react, so
 * their hooks see a consistent tree. Geometry is not cached; sizes and matrices come from a walk
 * up to the root.
 */
#include "platform/runtime/SceneObject.h"

#include <algorithm>

#include "platform/runtime/Runtime.h"

namespace korvath {

namespace detail {
// Returned by reference so that AddComponent can set it and put the previous object back, which
// keeps nested constructions on one thread apart.
SceneObject*& ConstructingObject() {
  thread_local SceneObject* object = nullptr;
  return object;
}
}  // namespace detail

SceneObject::SceneObject(Runtime& runtime, std::string name) : runtime_(&runtime), name_(std::move(name)) {}

SceneObject::~SceneObject() {
  MarkDead();
  // Children first, then components, so nothing outlives what it points into.
  children_.clear();
  for (auto& c : components_) c->Kill();
  components_.clear();
}

SceneObject* SceneObject::CreateChild(const std::string& name) { return runtime_->CreateObject(name, this); }

std::vector<SceneObject*> SceneObject::Children() const {
  std::vector<SceneObject*> out;
  out.reserve(children_.size());
  for (auto& c : children_) out.push_back(c.get());
  return out;
}

int SceneObject::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto& list = parent_->children_;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return static_cast<int>(i);
  return 0;
}

// The index is the final position, counted after removal: moving A to 2 in A B C D leaves B C D,
// then B C A D. Out-of-range values are clamped, so -5 means first.
void SceneObject::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& list = parent_->children_;
  int from = GetSiblingIndex();
  index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
  if (from == index) return;
  // Moved out before the erase, which then drops an empty slot instead of freeing the object.
  auto self = std::move(list[static_cast<size_t>(from)]);
  list.erase(list.begin() + from);
  list.insert(list.begin() + index, std::move(self));
}

void SceneObject::SetAsLastSibling() {
  if (parent_) SetSiblingIndex(parent_->ChildCount() - 1);
}

bool SceneObject::IsChildOf(const SceneObject* ancestor) const {
  for (const SceneObject* o = this; o; o = o->parent_)
    if (o == ancestor) return true;
  return false;
}

void SceneObject::Adopt(std::unique_ptr<SceneObject> child) {
  child->parent_ = this;
  if (children_.empty()) children_.reserve(4);  // room for a few at once spares the first regrowths
  children_.push_back(std::move(child));
  // Only the step from no children to one matters here, as Detach reports only the step back to
  // none.
  if (children_.size() == 1) RefreshListedComponents();
}

void SceneObject::RefreshListedComponents() {
  for (auto& c : components_) c->RefreshListed();
}

// Needs a parent. SetParent never gets here with the root, because every node of its tree counts
// as a child of it.
std::unique_ptr<SceneObject> SceneObject::Detach() {
  auto& list = parent_->children_;
  auto it = std::find_if(list.begin(), list.end(), [this](auto& c) { return c.get() == this; });
  std::unique_ptr<SceneObject> self = std::move(*it);
  list.erase(it);
  SceneObject* parent = parent_;
  parent_ = nullptr;
  if (list.empty()) parent->RefreshListedComponents();
  // With no parent the flag equals activeSelf_, so an object from an inactive parent may read as
  // active until SetParent updates it again after Adopt. That is why SetParent notes wasActive
  // beforehand.
  UpdateActiveInHierarchy();
  return self;
}

void SceneObject::SetParent(SceneObject* parent, bool worldPositionStays) {
  if (!parent) parent = &runtime_->root();
  if (parent == parent_ || parent->IsChildOf(this)) return;
  Affine2 toWorld = worldPositionStays ? LocalToWorldMatrix() : Affine2{};
  bool wasActive = activeInHierarchy_;
  parent->Adopt(Detach());
  UpdateActiveInHierarchy();
  if (worldPositionStays) {
    Vec2 parentSize;
    Affine2 parentToWorld = parent->LocalToWorldMatrix(parentSize);
    Vec2 worldScale = toWorld.Scale(), parentScale = parentToWorld.Scale();
    // World scale 2 under a parent of scale 4 gives localScale 0.5; a zero parent scale would
    // divide by zero, so localScale is then kept.
    if (parentScale.x != 0 && parentScale.y != 0)
      localScale = {worldScale.x / parentScale.x, worldScale.y / parentScale.y};
    PlaceAt(parentToWorld, parentSize, toWorld.Apply({0, 0}));
  }
  if (wasActive != activeInHierarchy_) RefreshComponents();
}

// Matches one path part per level: "a/b/c" looks for "a", then "b/c" below it. If one "a" lacks
// the rest, later siblings of that name are tried too.
SceneObject* SceneObject::FindChild(const std::string& path) const {
  size_t slash = path.find('/');
  std::string head = path.substr(0, slash);
  for (auto& c : children_) {
    if (c->name_ != head || c->destroyed()) continue;
    if (slash == std::string::npos) return c.get();
    if (SceneObject* found = c->FindChild(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

SceneObject* SceneObject::FindDescendant(const std::string& name) const {
  for (auto& c : children_) {
    if (c->destroyed()) continue;
    if (c->name_ == name) return c.get();
    if (SceneObject* found = c->FindDescendant(name)) return found;
  }
  return nullptr;
}

void SceneObject::UpdateActiveInHierarchy() {
  bool active = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
  if (active == activeInHierarchy_) return;  // nor does anything below change
  activeInHierarchy_ = active;
  for (auto& child : children_) child->UpdateActiveInHierarchy();
}

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  bool was = activeInHierarchy_;
  activeSelf_ = active;
  UpdateActiveInHierarchy();
  // Below an inactive parent only activeSelf_ changes, and no component is told.
  if (was != activeInHierarchy_) RefreshComponents();
}

void SceneObject::RefreshComponents() {
  // Hooks may add components, which go to the end: the ones there now are the first `count`.
  size_t count = components_.size();
  for (size_t i = 0; i < count; ++i) components_[i]->RefreshLive();
  // Hooks may also move children: walk a copy, kept on a stack that the nested calls share.
  std::vector<SceneObject*>& stack = runtime_->refreshStack_;
  // Indices, not iterators, because nested calls push onto the same vector and may reallocate it.
  // With three children at base 0, a nested call uses slots from 3 up and shrinks back to 3,
  // leaving these entries intact.
  size_t base = stack.size();
  for (auto& child : children_) stack.push_back(child.get());
  size_t end = stack.size();
  for (size_t i = base; i < end; ++i) stack[i]->RefreshComponents();
  stack.resize(base);
}

void SceneObject::RegisterComponent(Component* component, bool updates, bool lateUpdates) {
  runtime_->Register(component, updates, lateUpdates);
  component->RefreshLive();
}

void SceneObject::Kill() {
  MarkDead();
  for (auto& c : components_) c->Kill();
  for (auto& c : children_) c->Kill();
}

// Each callback has its own Guard, so one that fails does not keep the rest from running. A
// component that never awoke gets no OnDestroy.
void SceneObject::DestroyCallbacks() {
  for (auto& c : components_) {
    Component* comp = c.get();
    if (comp->live_) {
      // Cleared before the call, so OnDisable already finds the component not live.
      comp->live_ = false;
      Runtime::Guard("OnDisable", [comp] { comp->OnDisable(); });
    }
    if (comp->awoken_) Runtime::Guard("OnDestroy", [comp] { comp->OnDestroy(); });
  }
  for (auto& child : children_) child->DestroyCallbacks();
}

void SceneObject::RemoveComponent(Component* component) {
  auto it = std::find_if(components_.begin(), components_.end(), [component](auto& c) { return c.get() == component; });
  if (it != components_.end()) components_.erase(it);
}

// Geometry: a rect's size is sizeDelta plus the stretch of its anchors over the parent's rect;
// its pivot sits at anchoredPosition from the anchors' reference point.
Vec2 SceneObject::size() const { return parent_ ? SizeWithin(parent_->size()) : sizeDelta; }

// With anchors 0 to 1 in a parent 400 wide, a wanted width of 300 stores sizeDelta.x = -100.
void SceneObject::SetSize(Vec2 wanted) { SetSizeWithin(parent_ ? parent_->size() : Vec2{}, wanted); }

Rect SceneObject::rect() const { return RectOfSize(size()); }

// Anchors 0 to 1 with pivot 0.5 give reference 0.5; in a parent rect from x = -200, 400 wide, that
// is -200 + 200 = 0, to which anchoredPosition is added.
Vec2 SceneObject::LocalPositionIn(const Rect& pr) const {
  Vec2 anchorRef = Vec2::Lerp(anchorMin, anchorMax, 0) + (anchorMax - anchorMin) * pivot;
  return pr.Min() + anchorRef * Vec2{pr.width, pr.height} + anchoredPosition;
}

Vec2 SceneObject::localPosition() const { return parent_ ? LocalPositionIn(parent_->rect()) : anchoredPosition; }

// Shifting by the difference works because the anchor offset does not depend on anchoredPosition.
void SceneObject::SetLocalPosition(Vec2 p) { anchoredPosition += p - localPosition(); }

Affine2 SceneObject::LocalToWorldMatrix() const {
  Vec2 size;
  return LocalToWorldMatrix(size);
}

// Passes the size down along with the matrix, so one walk serves both; calling size() at every
// level would climb the ancestors again each time.
Affine2 SceneObject::LocalToWorldMatrix(Vec2& size) const {
  if (!parent_) {
    size = sizeDelta;
    return Affine2::Make(anchoredPosition, rotation, localScale);
  }
  Vec2 parentSize;
  Affine2 parentToWorld = parent_->LocalToWorldMatrix(parentSize);
  size = SizeWithin(parentSize);
  return parentToWorld * Affine2::Make(LocalPositionIn(parent_->RectOfSize(parentSize)), rotation, localScale);
}

void SceneObject::SetPosition(Vec2 world) {
  if (!parent_) {
    SetLocalPosition(world);
    return;
  }
  Vec2 parentSize;  // one walk up gives both the parent's placement and its rect
  Affine2 parentToWorld = parent_->LocalToWorldMatrix(parentSize);
  PlaceAt(parentToWorld, parentSize, world);
}

// Needs a parent, and the matrix and size must be that parent's current ones.
void SceneObject::PlaceAt(const Affine2& parentToWorld, Vec2 parentSize, Vec2 world) {
  SetLocalPositionWithin(parent_->RectOfSize(parentSize), parentToWorld.Inverse().Apply(world));
}

// Corners are named in local space: at a rotation of 180 degrees, corners[0] lies at the upper
// right in the world.
void SceneObject::GetWorldCorners(Vec2 corners[4]) const {
  Vec2 size;
  Affine2 m = LocalToWorldMatrix(size);
  Rect r = RectOfSize(size);
  corners[0] = m.Apply({r.x, r.y});
  corners[1] = m.Apply({r.x, r.y + r.height});
  corners[2] = m.Apply({r.x + r.width, r.y + r.height});
  corners[3] = m.Apply({r.x + r.width, r.y});
}

}  // namespace korvath
