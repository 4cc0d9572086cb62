/*
 * Chooses a tooltip for a card's ability text from the state of the card above it in the scene.
 * The text is worked out afresh at each pointer entry, so a tooltip already open doesn't follow
 * later changes.
 */
#include "presentation/CardSkillText.h"

#include <string>

#include "cards/Card.h"
#include "engine/GameEngine.h"
#include "platform/runtime/SceneObject.h"
#include "presentation/ColorEnumHelper.h"
#include "presentation/TooltipManager.h"

namespace korvath {

Card* CardSkillText::card() const { return gameObject().GetComponentInParent<Card>(true); }

std::string CardSkillText::TooltipText() const {
  Card* owner = card();
  if (!owner) return "";
  // The order of the checks sets the priority: a disabled card says so even if it is also
  // unaffordable, and the long text comes last. Placed cards skip the cost check.
  if (owner->discardedPreResolution) return "Disabled,Disabled cards do nothing for the rest of the round";
  if (!owner->placed() && !owner->CanAfford()) {
    int gold = GameEngine::instance ? GameEngine::instance->goldPerWaste : 0;
    return "Cannot Afford,Select this card to get " + std::to_string(gold) + " Gold and generate Waste";
  }
  return owner->longSpecial;
}

SceneObject* CardSkillText::GetSceneObject() { return IsAlive() ? &gameObject() : nullptr; }

void CardSkillText::OnPointerEnter(const PointerEventData&) {
  std::string tips = TooltipText();
  if (!tips.empty() && TooltipManager::instance)
    TooltipManager::instance->Show(this, tips, &card()->gameObject(), ColorEnum::LightBlue);
}

void CardSkillText::OnPointerExit(const PointerEventData&) {
  if (TooltipManager::instance) TooltipManager::instance->Clear(this, true);
}

}  // namespace korvath
