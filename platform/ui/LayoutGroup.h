#pragma once

#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/Geometry.h"
#include "platform/ui/Alignment.h"

namespace korvath {

class SceneObject;

struct Padding {
  float left = 0, right = 0, top = 0, bottom = 0;
};

// Places the active children of its object inside its rect (less padding). It runs every frame
// after the updates (LateUpdate), and at once with ApplyLayout or Canvas::ForceUpdateLayouts.
// Children keep their sizes (a grid gives them its cell size) and their own pivots and anchors.
// LateUpdate does not run while the object has no children, and leaves alone a group whose
// inputs are, bit for bit, those of its last layout when that layout changed nothing: the
// layout would change nothing again.
class LayoutGroup : public Component {
 public:
  Padding padding;
  Alignment childAlignment = Alignment::UpperLeft;

  virtual void ApplyLayout() = 0;
  void LateUpdate() override;

 protected:
  // The active children, in sibling order (reuses storage).
  const std::vector<SceneObject*>& LayoutChildren();
  // The content area in the object's local space, from the object's rect.
  Rect ContentRect(const Rect& own) const;
  // Puts a child so that its rect's lower-left corner is at min (local space of this object,
  // whose rect is own).
  static void Place(SceneObject& child, const Rect& own, Vec2 min);
  // A row (axis 0) or column (axis 1) of the children, spacing apart.
  void LayoutLine(int axis, float spacing);
  bool IdleWhileChildless() const override { return true; }
  // The subclass's own settings that its layout reads, added to the inputs.
  virtual void AddSettings(std::vector<float>& inputs) const = 0;

 private:
  // Everything a layout reads: the object's rect and the settings, then the geometry of the
  // active children in order.
  struct ChildInputs {
    Vec2 anchoredPosition, sizeDelta, pivot, anchorMin, anchorMax;
  };
  struct Inputs {
    std::vector<float> own;
    std::vector<ChildInputs> children;
    bool operator==(const Inputs& o) const;  // bit for bit
  };
  void ReadInputs(Inputs& inputs);  // reuses its storage

  std::vector<SceneObject*> children_;
  Inputs inputs_;   // as the last layout left them
  Inputs reading_;  // as they are now (before the layout)
  bool settled_ = false;  // the last layout changed none of them
};

}  // namespace korvath
