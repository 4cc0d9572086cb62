/*
 * Draws a rival's card from its rival id and passes pointer events on. RefreshUI picks the sprites
 * and prepares the tooltip text that hovering later shows, so a changed id or override takes
 * effect at the next refresh. Clicks go to the nearest handler above the card.
 */
#include "metagame/RivalCard.h"

#include "cards/GameData.h"
#include "cards/Rival.h"
#include "metagame/MetagameManager.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "presentation/CardEffects.h"
#include "presentation/ColorEnumHelper.h"
#include "presentation/SpriteReferences.h"
#include "presentation/TooltipManager.h"

namespace korvath {

void RivalCard::Start() {
  // Fetched before the first refresh, which asks it whether the card lies face down.
  cardEffects = gameObject().GetComponent<CardEffects>();
  if (!cardEffects) Log::Error("RivalCard CardEffects is null.");
  RefreshUI();
}

void RivalCard::RefreshUI(PendingAction*) {
  // A card without a parent or an id keeps its present look, as does one whose rival is unknown.
  if (!gameObject().parent() || rivalID.empty()) return;
  const Rival* rival = GameData::instance ? GameData::instance->GetRivalByID(rivalID) : nullptr;
  if (!rival) return;
  std::string frameKey = "rivalCardBorder";
  if (isFullSize) {
    frameKey = "rivalCardFrame";
    if (Text* title = titleText.Get()) title->text = titleTextOverride.empty() ? rival->rivalName : titleTextOverride;
  }
  if (Image* frame = bgImage.Get()) SpriteReferences::SetSprite(frameKey + MetagameManager::RarityToString(rival->rarity), *frame);
  if (Image* portrait = cardImage.Get()) SpriteReferences::SetSprite(Rival::RivalIDToSpriteKey(rivalID), *portrait);
  // A card without CardEffects counts as face up. Face down, both the frame and the portrait are
  // hidden.
  bool faceDown = cardEffects && cardEffects->IsCardBackImageActive();
  if (Image* frame = bgImage.Get()) frame->gameObject().SetActive(!faceDown);
  if (Image* portrait = cardImage.Get()) portrait->gameObject().SetActive(!faceDown);
  tooltip = rival->rivalName;
  // An empty override counts as none, leaving the rival's name.
  if (tooltipOverride && !tooltipOverride->empty()) tooltip = tooltipOverride;
}

SceneObject* RivalCard::GetSceneObject() { return IsAlive() ? &gameObject() : nullptr; }

void RivalCard::OnPointerEnter(const PointerEventData&) {
  if (tooltip && !tooltip->empty() && TooltipManager::instance)
    TooltipManager::instance->Show(this, *tooltip, &gameObject(), ColorEnum::LightBlue);
}

void RivalCard::OnPointerExit(const PointerEventData&) {
  if (TooltipManager::instance) TooltipManager::instance->Clear(this, true);
}

void RivalCard::OnPointerClick(const PointerEventData&) { HandleClick(); }

void RivalCard::HandleClick() {
  // The search starts at the parent; with no handler there or above, the click is dropped.
  SceneObject* parent = gameObject().parent();
  if (IRivalCardClickHandler* view = parent ? parent->GetComponentInParent<IRivalCardClickHandler>() : nullptr)
    view->HandleRivalCardClick(*this);
}

}  // namespace korvath
