/*
 * Lines up an object's active children in a row or column and skips frames whose inputs have not
 * changed. LateUpdate takes a snapshot, runs the subclass's ApplyLayout, takes another, and counts
 * the group as settled when the two match. The child list and both snapshots are members reused
 * between calls, so the list LayoutChildren returns holds only until its next call.
 */
#include "platform/ui/LayoutGroup.h"

#include <cstring>

#include "platform/runtime/SceneObject.h"
#include "platform/ui/VerticalLayoutGroup.h"

namespace korvath {

namespace {
template <class T>
bool SameBits(const std::vector<T>& a, const std::vector<T>& b) {
  // Comparing bits lets a NaN equal itself, so it cannot force a layout every frame. T must have
  // no padding bytes.
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}
}  // namespace

bool LayoutGroup::Inputs::operator==(const Inputs& o) const {
  return SameBits(own, o.own) && SameBits(children, o.children);
}

void LayoutGroup::LateUpdate() {
  ReadInputs(reading_);
  if (settled_ && reading_ == inputs_) return;
  ApplyLayout();
  ReadInputs(inputs_);
  settled_ = inputs_ == reading_;
}

void LayoutGroup::ReadInputs(Inputs& inputs) {
  Rect own = gameObject().rect();
  inputs.own.assign({own.x, own.y, own.width, own.height, padding.left, padding.right, padding.top, padding.bottom,
                     static_cast<float>(childAlignment)});
  AddSettings(inputs.own);
  inputs.children.clear();
  for (SceneObject* k : LayoutChildren())
    inputs.children.push_back({k->anchoredPosition, k->sizeDelta, k->pivot, k->anchorMin, k->anchorMax});
}

const std::vector<SceneObject*>& LayoutGroup::LayoutChildren() {
  children_.clear();
  SceneObject& o = gameObject();
  for (int i = 0; i < o.ChildCount(); ++i) {
    SceneObject* child = o.GetChild(i);
    if (child->activeSelf() && !child->destroyed()) children_.push_back(child);
  }
  return children_;
}

Rect LayoutGroup::ContentRect(const Rect& r) const {
  return {r.x + padding.left, r.y + padding.bottom, r.width - padding.left - padding.right,
          r.height - padding.top - padding.bottom};
}

void LayoutGroup::Place(SceneObject& child, const Rect& own, Vec2 min) {
  child.SetLocalPositionWithin(own, min + child.pivot * child.SizeWithin({own.width, own.height}));
}

void LayoutGroup::LayoutLine(int axis, float spacing) {
  const auto& kids = LayoutChildren();
  if (kids.empty()) return;
  Rect own = gameObject().rect();
  Vec2 ownSize{own.width, own.height};
  Rect area = ContentRect(own);
  // The early return on no children keeps size() - 1 from wrapping. Three children of 20 with
  // spacing 5 make 70.
  float total = spacing * static_cast<float>(kids.size() - 1);
  for (SceneObject* k : kids) total += axis == 0 ? k->SizeWithin(ownSize).x : k->SizeWithin(ownSize).y;
  float ax = AlignmentX(childAlignment), ay = AlignmentY(childAlignment);
  if (axis == 0) {
    float x = area.x + (area.width - total) * ax;
    for (SceneObject* k : kids) {
      Vec2 s = k->SizeWithin(ownSize);
      Place(*k, own, {x, area.y + (area.height - s.y) * ay});
      x += s.x + spacing;
    }
  } else {
    // Y grows upwards, so a column runs down from top. With height 100, total 70 and ay 0, top
    // starts 30 below the upper edge and the last child ends on the lower one.
    float top = area.y + area.height - (area.height - total) * (1 - ay);
    for (SceneObject* k : kids) {
      Vec2 s = k->SizeWithin(ownSize);
      Place(*k, own, {area.x + (area.width - s.x) * ax, top - s.y});
      top -= s.y + spacing;
    }
  }
}

void VerticalLayoutGroup::ApplyLayout() {
  if (fitHeight) {
    const auto& kids = LayoutChildren();
    Rect own = gameObject().rect();
    float height = padding.top + padding.bottom + spacing * static_cast<float>(kids.empty() ? 0 : kids.size() - 1);
    for (SceneObject* k : kids) height += k->SizeWithin({own.width, own.height}).y;
    // Resize first, because LayoutLine reads the rect again. The changed rect also leaves the
    // group unsettled, so the next LateUpdate measures again.
    if (own.height != height) gameObject().SetSize({own.width, height});
  }
  LayoutLine(1, spacing);
}

}  // namespace korvath
