#pragma once

#include "platform/runtime/Component.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/UiEvent.h"

namespace korvath {

// Raises OnPress when a pointer goes down on its object, before any release (link buttons open
// on press).
class PointerDownHandler : public Component, public IPointerDownHandler {
 public:
  using ButtonPressEvent = UiEvent<>;
  ButtonPressEvent OnPress;

  void OnPointerDown(const PointerEventData&) override { OnPress.Invoke(); }
};

}  // namespace korvath
