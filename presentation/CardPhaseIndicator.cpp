/*
 * Shows a card's phase as an icon and explains it in a tooltip while the pointer is over it. Both
 * are derived from phase, but the tooltip is read at each hover, whereas the icon changes only
 * when RefreshUI is called.
 */
#include "presentation/CardPhaseIndicator.h"

#include "platform/ui/Image.h"
#include "presentation/ColorEnumHelper.h"
#include "presentation/SpriteReferences.h"
#include "presentation/TooltipManager.h"

namespace korvath {

// Builds the sprite key from a prefix and the phase, so PHASE_EARLY gives "phaseEarly". A phase
// without a case leaves the bare key "phase", which is still passed on.
void CardPhaseIndicator::RefreshUI() {
  if (!image) return;
  std::string key = "phase";
  switch (phase) {
    case PhaseEnum::PHASE_ANY: key += "Any"; break;
    case PhaseEnum::PHASE_EARLY: key += "Early"; break;
    case PhaseEnum::PHASE_MEDIUM: key += "Medium"; break;
    case PhaseEnum::PHASE_LATE: key += "Late"; break;
    default: break;
  }
  SpriteReferences::SetSprite(key, *image);
}

std::string CardPhaseIndicator::TooltipText() const {
  switch (phase) {
    case PhaseEnum::PHASE_ANY: return "Anytime Card: Draws anytime";
    case PhaseEnum::PHASE_EARLY: return "Early Card: Draws in round 1";
    case PhaseEnum::PHASE_MEDIUM: return "Middle Card: Draws late in round 1 or anytime after";
    case PhaseEnum::PHASE_LATE: return "Late Card: Draws in round 3";
    default: return "";
  }
}

SceneObject* CardPhaseIndicator::GetSceneObject() { return IsAlive() ? &gameObject() : nullptr; }

void CardPhaseIndicator::OnPointerEnter(const PointerEventData&) {
  std::string tips = TooltipText();
  // A phase without a tip yields an empty string, and no tooltip is opened for it.
  if (!tips.empty() && TooltipManager::instance)
    TooltipManager::instance->Show(this, tips, &gameObject(), ColorEnum::LightBlue);
}

void CardPhaseIndicator::OnPointerExit(const PointerEventData&) {
  if (TooltipManager::instance) TooltipManager::instance->Clear(this, true);
}

}  // namespace korvath
