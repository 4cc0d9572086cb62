/*
 * Places root canvases, finds the canvas at the top of a tree, converts between screen and world
 * points and runs layouts on demand. Both conversions go through the scene root's local space,
 * where the lower-left corner of its rect is screen point (0, 0).
 */
#include "platform/ui/Canvas.h"

#include "platform/runtime/ComponentCast.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/SceneObject.h"
#include "platform/ui/LayoutGroup.h"

namespace korvath {

void Canvas::Awake() {
  if (!isRootCanvas()) return;
  SceneObject& o = gameObject();
  o.anchorMin = {0, 0};
  o.anchorMax = {1, 1};
  o.sizeDelta = {0, 0};
  o.anchoredPosition = {0, 0};
  o.pivot = {0.5f, 0.5f};
  o.localScale = {1, 1};
  o.rotation = 0;
}

bool Canvas::isRootCanvas() const {
  SceneObject* parent = gameObject().parent();
  return !parent || !parent->GetComponentInParent<Canvas>(true);
}

Canvas* Canvas::rootCanvas() {
  Canvas* root = this;
  // Overwrites root at each canvas met on the way up, so the highest one wins.
  for (SceneObject* o = gameObject().parent(); o; o = o->parent())
    if (Canvas* c = o->GetComponent<Canvas>()) root = c;
  return root;
}

Vec2 Canvas::ScreenToWorld(Runtime& runtime, Vec2 screen) {
  SceneObject& root = runtime.root();
  // If the root's rect starts at (-640, -360), screen point (640, 360) becomes local (0, 0).
  return root.TransformPoint(root.rect().Min() + screen);
}

Vec2 Canvas::WorldToScreen(Runtime& runtime, Vec2 world) {
  SceneObject& root = runtime.root();
  return root.InverseTransformPoint(world) - root.rect().Min();
}

namespace {
// An inactive object ends the descent, so its children are not laid out either.
void LayoutTree(SceneObject& object) {
  if (!object.activeSelf()) return;
  for (auto& c : object.components())
    if (auto* group = ComponentCast<LayoutGroup>(c.get()); group && group->IsAlive() && group->enabled())
      group->ApplyLayout();
  for (int i = 0; i < object.ChildCount(); ++i) LayoutTree(*object.GetChild(i));
}
}  // namespace

void Canvas::ForceUpdateLayouts(Runtime& runtime) { LayoutTree(runtime.root()); }

}  // namespace korvath
