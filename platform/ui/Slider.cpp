/*
 * Stores one number and shows it as a fraction through the anchors of two optional objects.
 * Pointer input turns into a fraction of the rect's width, then passes through SetNormalizedValue
 * and SetValue, the path that also calls listeners. Reads clamp the stored number again, so a
 * range changed later still holds.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

namespace korvath {

float Slider::Clamp(float v) const {
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  return wholeNumbers ? std::round(v) : v;
}

float Slider::value() const { return Clamp(value_); }

void Slider::SetValue(float v) {
  // Both sides of the comparison are clamped, so setting 5 on a 0 to 1 slider already at 1 calls
  // no listener.
  float before = value();
  SetValueWithoutNotify(v);
  if (value() != before) onValueChanged.Invoke(value());
}

void Slider::SetValueWithoutNotify(float v) {
  value_ = Clamp(v);
  UpdateVisuals();
}

float Slider::normalizedValue() const {
  // Equal ends would divide by zero. A reversed range works: from 10 to 0, a value of 7.5 gives
  // -2.5 / -10 = 0.25.
  if (maxValue == minValue) return 0;
  return std::clamp((value() - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float normalized) { SetValue(minValue + (maxValue - minValue) * normalized); }

void Slider::LateUpdate() {
  Selectable::LateUpdate();
  // The range fields are public and change without a setter, so the anchors are refreshed here.
  UpdateVisuals();
}

void Slider::OnPointerDown(const PointerEventData& eventData) {
  Selectable::OnPointerDown(eventData);
  if (IsInteractable()) SetFromPointer(eventData);
}

void Slider::OnDrag(const PointerEventData& eventData) {
  if (IsInteractable()) SetFromPointer(eventData);
}

void Slider::SetFromPointer(const PointerEventData& eventData) {
  Vec2 local = gameObject().InverseTransformPoint(eventData.worldPosition);
  Rect r = gameObject().rect();
  SetNormalizedValue(r.width > 0 ? std::clamp((local.x - r.x) / r.width, 0.0f, 1.0f) : 0.0f);
}

void Slider::UpdateVisuals() {
  float n = normalizedValue();
  if (SceneObject* fill = fillRect.Get()) {
    fill->anchorMin.x = 0;
    fill->anchorMax.x = n;
  }
  if (SceneObject* handle = handleRect.Get()) {
    handle->anchorMin.x = n;
    handle->anchorMax.x = n;
  }
}

}  // namespace korvath
