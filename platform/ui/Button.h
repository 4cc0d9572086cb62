#pragma once

#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace korvath {

// Calls onClick when clicked while interactable.
class Button : public Selectable, public IPointerClickHandler {
 public:
  UiEvent<> onClick;

  void OnPointerClick(const PointerEventData& eventData) override;
};

}  // namespace korvath
