#pragma once

#include "platform/runtime/Component.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/UiEvent.h"

namespace korvath {

// Follows the mouse while dragged, and tells of the pick-up and the drop.
class Draggable : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
 public:
  bool dragging = false;
  UiEvent<> Dropped;
  UiEvent<> PickedUp;

  void OnBeginDrag(const PointerEventData&) override;
  void OnDrag(const PointerEventData& eventData) override;
  void OnEndDrag(const PointerEventData&) override;
};

}  // namespace korvath
