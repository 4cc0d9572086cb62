#pragma once

#include "platform/runtime/Geometry.h"
#include "platform/runtime/Ref.h"
#include "platform/runtime/SceneObject.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/UiEvent.h"

namespace korvath {

// A scroll view: content (a child of the viewport) moves inside the viewport by drag and by the
// wheel, held so that it always covers the viewport. Drawing and hits are clipped to the viewport.
class ScrollRect : public Component, public IBeginDragHandler, public IDragHandler, public IScrollHandler {
 public:
  Ref<SceneObject> content;
  Ref<SceneObject> viewport;  // none: this object
  bool horizontal = true;
  bool vertical = true;
  float scrollSensitivity = 30;  // units per wheel notch
  UiEvent<Vec2> onValueChanged;  // the normalized position

  SceneObject* viewportObject() const;
  // 0 at the left / bottom end, 1 at the right / top end; 0 on an axis where content fits.
  Vec2 normalizedPosition() const;
  void SetNormalizedPosition(Vec2 position);
  float horizontalNormalizedPosition() const { return normalizedPosition().x; }
  float verticalNormalizedPosition() const { return normalizedPosition().y; }
  void SetHorizontalNormalizedPosition(float x);
  void SetVerticalNormalizedPosition(float y);

  void OnBeginDrag(const PointerEventData& eventData) override;
  void OnDrag(const PointerEventData& eventData) override;
  void OnScroll(const PointerEventData& eventData) override;

 private:
  struct Bounds {
    Rect view, content;  // both in the content's parent space
  };
  bool GetBounds(Bounds& out) const;
  // Moves the content by offset (its parent's space), then holds it in bounds on the scrolling axes.
  void MoveContent(Vec2 offset);
  Vec2 dragStartContent_;
  Vec2 dragStartPointer_;
};

}  // namespace korvath
