#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/ComponentCast.h"
#include "platform/runtime/Geometry.h"
#include "platform/runtime/Ref.h"

namespace korvath {

class Runtime;

// A node of the scene: name, active flag, ordered children, rect geometry and components.
// Geometry follows the canvas convention: y grows upwards, positions are in reference pixels.
class SceneObject : public Tracked {
 public:
  SceneObject(Runtime& runtime, std::string name);
  ~SceneObject() override;

  Runtime& runtime() const { return *runtime_; }
  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  bool destroyed() const { return !IsAlive(); }

  // Hierarchy. The sibling index is meaningful (a district slot is a child index).
  SceneObject* parent() const { return parent_; }
  SceneObject* CreateChild(const std::string& name);
  void SetParent(SceneObject* parent, bool worldPositionStays = true);
  int ChildCount() const { return static_cast<int>(children_.size()); }
  SceneObject* GetChild(int index) const {
    return index < 0 || index >= ChildCount() ? nullptr : children_[static_cast<size_t>(index)].get();
  }
  std::vector<SceneObject*> Children() const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  bool IsChildOf(const SceneObject* ancestor) const;  // true for the object itself too
  SceneObject* FindChild(const std::string& path) const;      // direct child, or "a/b" path
  SceneObject* FindDescendant(const std::string& name) const;  // depth first

  // Active state.
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  // Rect geometry.
  Vec2 anchoredPosition;
  Vec2 sizeDelta{100, 100};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 localScale{1, 1};
  float rotation = 0;  // degrees, counter-clockwise

  Vec2 size() const;
  Rect rect() const;  // in local space, the pivot at the origin
  Vec2 localPosition() const;
  void SetLocalPosition(Vec2 position);
  Vec2 position() const { return LocalToWorldMatrix().Apply({0, 0}); }
  void SetPosition(Vec2 world);
  Vec2 lossyScale() const { return LocalToWorldMatrix().Scale(); }
  Affine2 LocalToWorldMatrix() const;
  Vec2 TransformPoint(Vec2 local) const { return LocalToWorldMatrix().Apply(local); }
  Vec2 InverseTransformPoint(Vec2 world) const { return LocalToWorldMatrix().Inverse().Apply(world); }
  void GetWorldCorners(Vec2 corners[4]) const;  // lower-left, upper-left, upper-right, lower-right
  void SetSize(Vec2 size);  // sets sizeDelta so that the rect has this size
  // The same with the parent's size or rect already known (a layout reads them once for all).
  Vec2 SizeWithin(Vec2 parentSize) const { return sizeDelta + (anchorMax - anchorMin) * parentSize; }
  void SetSizeWithin(Vec2 parentSize, Vec2 size) { sizeDelta = size - (anchorMax - anchorMin) * parentSize; }
  void SetLocalPositionWithin(const Rect& parentRect, Vec2 position) {
    anchoredPosition += position - LocalPositionIn(parentRect);
  }
  Rect RectOfSize(Vec2 size) const { return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y}; }

  // Components.
  template <class T, class... Args>
  T* AddComponent(Args&&... args);
  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class Runtime;
  friend class Component;
  void RefreshComponents();  // after an active-state change, for this subtree
  void UpdateActiveInHierarchy();  // after activeSelf_ or parent_ changed, for this subtree
  Vec2 LocalPositionIn(const Rect& parentRect) const;
  Affine2 LocalToWorldMatrix(Vec2& size) const;  // also gives size()
  // Moves to a world position, with the parent's placement and size already known.
  void PlaceAt(const Affine2& parentToWorld, Vec2 parentSize, Vec2 world);
  void RegisterComponent(Component* component, bool updates, bool lateUpdates);
  void Kill();                // marks this subtree destroyed
  void DestroyCallbacks();    // OnDisable / OnDestroy for this subtree
  void Adopt(std::unique_ptr<SceneObject> child);  // appends it to the children
  void RefreshListedComponents();  // after the children came or went
  std::unique_ptr<SceneObject> Detach();
  void RemoveComponent(Component* component);
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const;

  Runtime* runtime_;
  std::string name_;
  SceneObject* parent_ = nullptr;
  std::vector<std::unique_ptr<SceneObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;  // activeSelf_ here and on every ancestor
  bool destroyQueued_ = false;
};

namespace detail {
// The object whose AddComponent is constructing a component (read by Component's constructor).
SceneObject*& ConstructingObject();
}

template <class T, class... Args>
T* SceneObject::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>);
  SceneObject*& constructing = detail::ConstructingObject();
  SceneObject* previous = constructing;
  constructing = this;
  std::unique_ptr<T> component;
  try {
    component = std::make_unique<T>(std::forward<Args>(args)...);
  } catch (...) {
    constructing = previous;
    throw;
  }
  constructing = previous;
  T* raw = component.get();
  components_.push_back(std::move(component));
  constexpr bool updates = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
  constexpr bool lateUpdates = !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
  RegisterComponent(raw, updates, lateUpdates);
  return raw;
}

template <class T>
T* SceneObject::GetComponent() const {
  for (auto& c : components_)
    if (c->IsAlive())
      if (auto* t = ComponentCast<T>(c.get())) return t;
  return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponents() const {
  std::vector<T*> out;
  for (auto& c : components_)
    if (c->IsAlive())
      if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
  return out;
}

template <class T>
T* SceneObject::GetComponentInParent(bool includeInactive) const {
  for (const SceneObject* o = this; o; o = o->parent_)
    if (includeInactive || o->activeInHierarchy())
      if (auto* t = o->GetComponent<T>()) return t;
  return nullptr;
}

template <class T>
void SceneObject::CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy()) return;
  for (auto& c : components_)
    if (c->IsAlive())
      if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
  for (auto& child : children_) child->CollectInChildren(out, includeInactive);
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy()) return nullptr;
  if (auto* t = GetComponent<T>()) return t;
  for (auto& child : children_)
    if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  CollectInChildren(out, includeInactive);
  return out;
}

template <class T>
T* Component::GetComponent() const {
  return object_->GetComponent<T>();
}

inline bool Component::isActiveAndEnabled() const { return IsAlive() && enabled_ && object_->activeInHierarchy(); }

}  // namespace korvath
