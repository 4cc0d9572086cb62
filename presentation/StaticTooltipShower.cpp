/*
 * Shows a fixed text while the pointer is over the element. It passes itself to both Show and
 * Clear, because the manager removes a live shower's boxes only for that same shower.
 */
#include "presentation/StaticTooltipShower.h"

#include "presentation/ColorEnumHelper.h"
#include "presentation/TooltipManager.h"

namespace korvath {

SceneObject* StaticTooltipShower::GetSceneObject() { return IsAlive() ? &gameObject() : nullptr; }

void StaticTooltipShower::OnPointerEnter(const PointerEventData&) {
  if (!tipsString.empty() && TooltipManager::instance)
    TooltipManager::instance->Show(this, tipsString, &gameObject(), ColorEnum::LightBlue);
}

void StaticTooltipShower::OnPointerExit(const PointerEventData&) {
  if (TooltipManager::instance) TooltipManager::instance->Clear(this, true);
}

}  // namespace korvath
