#pragma once

#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace korvath {

// An on/off control; a click flips it. The graphic (a check mark) is shown while on.
class Toggle : public Selectable, public IPointerClickHandler {
 public:
  Ref<Graphic> graphic;
  UiEvent<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  void SetIsOn(bool on, bool notify = true);

  void OnEnable() override;
  void LateUpdate() override;  // the graphic follows even when set after the toggle
  void OnPointerClick(const PointerEventData& eventData) override;

 private:
  void ShowGraphic();
  bool isOn_ = false;
};

}  // namespace korvath
