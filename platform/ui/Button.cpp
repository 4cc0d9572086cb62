/*
 * Turns a pointer click into onClick, checking interactability at that moment.
 */
#include "platform/ui/Button.h"

namespace korvath {

void Button::OnPointerClick(const PointerEventData&) {
  if (IsInteractable()) onClick.Invoke();
}

}  // namespace korvath
