/*
 * Subscribes to the click once, at start; an object without a Button gets no sound and no tooltip
 * handling.
 */
#include "presentation/GameButton.h"

#include "platform/runtime/Ref.h"
#include "platform/ui/Button.h"
#include "presentation/AudioManager.h"
#include "presentation/StaticTooltipShower.h"

namespace korvath {

void GameButton::Start() {
  Button* button = GetComponent<Button>();
  if (!button) return;
  Ref<GameButton> self(this);
  button->onClick.AddListener([self] {
    if (self) self->Clicked();
  });
}

void GameButton::Clicked() {
  if (AudioManager* audio = AudioManager::instance) audio->PlayEffect(audio->clipButton);
  // Sends an empty pointer-exit event, so the tooltip closes the way it does when the pointer
  // leaves.
  if (StaticTooltipShower* tips = GetComponent<StaticTooltipShower>()) tips->OnPointerExit(PointerEventData{});
}

}  // namespace korvath
