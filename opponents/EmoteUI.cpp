/*
 * Shows an emote with the rival's card beside it, then destroys its own scene object when the
 * delay runs out or CloseNow is called.
 */
#include "opponents/EmoteUI.h"

#include "metagame/RivalCard.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/SceneObject.h"
#include "platform/ui/Text.h"

namespace korvath {

void EmoteUI::Show(const std::string& emote, const std::string& rivalID, float closeDelay) {
  if (text) text->text = emote;
  // Without a template or a parent the emote appears without the rival's card.
  if (!rivalCardTemplate.empty() && rivalCardParent) {
    _rivalCardObject = Ref<SceneObject>(runtime().Instantiate(rivalCardTemplate, rivalCardParent.Get()));
    if (RivalCard* card = _rivalCardObject->GetComponent<RivalCard>()) {
      card->SetRivalID(rivalID);
      card->RefreshUI();
    }
  }
  _showing = true;
  // A negative delay becomes 0. The flag keeps the timer from closing the emote again after
  // CloseNow.
  Invoke(closeDelay > 0 ? closeDelay : 0, [this] {
    if (_showing) CloseNow();
  });
}

void EmoteUI::CloseNow() {
  _showing = false;
  runtime().Destroy(&gameObject());
}

}  // namespace korvath
