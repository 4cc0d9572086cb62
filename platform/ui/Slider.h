#pragma once

#include "platform/runtime/Ref.h"
#include "platform/runtime/SceneObject.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace korvath {

// A value between minValue and maxValue, left to right over the slider's rect. A press or a drag
// sets the value from the pointer. fillRect's right anchor and handleRect's anchors follow it.
class Slider : public Selectable, public IDragHandler {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  Direction direction = Direction::LeftToRight;  // read by those who drive a view with it
  Ref<SceneObject> fillRect;
  Ref<SceneObject> handleRect;
  UiEvent<float> onValueChanged;

  float value() const;  // clamped (and rounded) as the settings are now
  void SetValue(float value);
  void SetValueWithoutNotify(float value);
  float normalizedValue() const;
  void SetNormalizedValue(float normalized);

  void LateUpdate() override;
  void OnPointerDown(const PointerEventData& eventData) override;
  void OnDrag(const PointerEventData& eventData) override;
  bool DragNeedsThreshold() const override { return false; }

 private:
  float Clamp(float v) const;
  void SetFromPointer(const PointerEventData& eventData);
  void UpdateVisuals();
  float value_ = 0;
};

}  // namespace korvath
