#pragma once

#include "platform/ui/EventHandlers.h"

namespace korvath {

class SceneObject;

// An element that explains itself with tooltips: it asks TooltipManager to show them when the
// pointer enters and to clear them when it leaves.
class ITooltipShower {
 public:
  virtual ~ITooltipShower() = default;
  virtual SceneObject* GetSceneObject() = 0;  // none once the shower is gone
  virtual void OnPointerEnter(const PointerEventData& eventData) = 0;
  virtual void OnPointerExit(const PointerEventData& eventData) = 0;
};

}  // namespace korvath
