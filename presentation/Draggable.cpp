/*
 * Moves its object to the pointer during a drag, raising an event at either end.
 */
#include "presentation/Draggable.h"

#include "platform/runtime/SceneObject.h"
#include "platform/ui/Canvas.h"

namespace korvath {

void Draggable::OnBeginDrag(const PointerEventData&) {
  PickedUp.Invoke();
  // Listeners of both events see dragging as false.
  dragging = true;
}

void Draggable::OnDrag(const PointerEventData& eventData) {
  if (!dragging) return;
  gameObject().SetPosition(Canvas::ScreenToWorld(runtime(), eventData.position));
}

void Draggable::OnEndDrag(const PointerEventData&) {
  dragging = false;
  Dropped.Invoke();
}

}  // namespace korvath
