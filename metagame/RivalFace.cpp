/*
 * Shows the rival's name as a tooltip while the pointer is over the portrait, and clears it on
 * exit.
 */
#include "metagame/RivalFace.h"

#include "cards/GameData.h"
#include "cards/Rival.h"
#include "platform/runtime/SceneObject.h"
#include "presentation/ColorEnumHelper.h"
#include "presentation/TooltipManager.h"

namespace korvath {

SceneObject* RivalFace::GetSceneObject() { return IsAlive() ? &gameObject() : nullptr; }

void RivalFace::OnPointerEnter(const PointerEventData&) {
  // Looked up at each hover, so a new id needs no refresh; an unknown id or an empty name shows
  // nothing.
  const Rival* rival = GameData::instance ? GameData::instance->GetRivalByID(rivalID) : nullptr;
  if (rival && !rival->rivalName.empty() && TooltipManager::instance)
    TooltipManager::instance->Show(this, rival->rivalName, &gameObject(), ColorEnum::LightBlue);
}

void RivalFace::OnPointerExit(const PointerEventData&) {
  if (TooltipManager::instance) TooltipManager::instance->Clear(this, true);
}

}  // namespace korvath
