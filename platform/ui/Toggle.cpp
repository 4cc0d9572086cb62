/*
 * Holds an on/off state and mirrors it onto an optional graphic, again every LateUpdate, so a
 * graphic enabled or disabled elsewhere is brought back in step.
 */
#include "platform/ui/Toggle.h"

namespace korvath {

void Toggle::SetIsOn(bool on, bool notify) {
  if (isOn_ == on) return;
  isOn_ = on;
  // Shown before the listeners run, so they find state and graphic in agreement.
  ShowGraphic();
  if (notify) onValueChanged.Invoke(on);
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  ShowGraphic();
}

void Toggle::LateUpdate() {
  Selectable::LateUpdate();
  ShowGraphic();
}

void Toggle::OnPointerClick(const PointerEventData&) {
  if (IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::ShowGraphic() {
  if (graphic) graphic->SetEnabled(isOn_);
}

}  // namespace korvath
