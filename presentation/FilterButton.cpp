/*
 * Fills a button from the caller's data, draws it and records which one was clicked last. Init
 * stores its arguments and redraws at once. A click moves the shared selection and runs the
 * callback but redraws nothing, so a changed look appears at the next RefreshUI.
 */
#include "presentation/FilterButton.h"

#include "platform/runtime/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "presentation/SpriteReferences.h"

namespace korvath {

namespace {

void ShowSprite(const Ref<Image>& image, const std::string& key) {
  if (!image) return;
  image->gameObject().SetActive(!key.empty());
  if (!key.empty()) SpriteReferences::SetSprite(key, *image);
}

}  // namespace

FilterButton::~FilterButton() {
  // Clears the selection just when it still names this button, so a tab destroyed late leaves a
  // newer selection alone.
  if (selected == this) selected = nullptr;
}

void FilterButton::Init(std::any data, const std::string& name, const std::string& iconSpriteKey, const std::string& bgKey,
                        std::function<void(const std::any&)> onClickHandler, bool rivalButton) {
  customData = std::move(data);
  displayName = name;
  spriteKey = iconSpriteKey;
  bgSpriteKey = bgKey;
  onClick = std::move(onClickHandler);
  isRivalButton = rivalButton;
  RefreshUI(false);
}

void FilterButton::RefreshUI(bool forceSelectedLook) {
  if (text) text->text = displayName;
  ShowSprite(icon, spriteKey);
  ShowSprite(bgImage, bgSpriteKey);
  bool looksSelected = selected == this || forceSelectedLook;
  if (isRivalButton) {
    if (selectedHighlightImage) selectedHighlightImage->gameObject().SetActive(looksSelected);
    return;
  }
  if (buttonImage) buttonImage->color = looksSelected ? (isBlueButton ? darkBlueColor : darkYellowColor) : Color::White();
}

void FilterButton::HandleClick() {
  // Set before the callback, so tabs refreshed from there already see this button as selected.
  selected = this;
  if (onClick) onClick(customData);
}

}  // namespace korvath
