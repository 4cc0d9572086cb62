/*
 * Switches a dialog chest between its open button and its flag, and runs the glow and the opening
 * burst. A refresh by the dialog puts it back to a visible but unclickable button with no glow.
 * The methods skip a button or flag reference that is empty.
 */
#include "metagame/Chest.h"

#include "platform/runtime/Runtime.h"
#include "platform/runtime/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ParticleEffect.h"
#include "platform/ui/Text.h"

namespace korvath {

void Chest::Start() {
  openButton = gameObject().GetComponent<Button>();
  chestImage = gameObject().GetComponent<Image>();
}

void Chest::RefreshUI(Dialog&) {
  ShowButton();
  StopGlow();
  // ShowButton changes visibility only, so the button stays unclickable until other code enables
  // it.
  if (Button* button = openButton.Get()) button->SetInteractable(false);
}

void Chest::ShowFlag() {
  if (Button* button = openButton.Get()) button->gameObject().SetActive(false);
  if (Text* flag = flagText.Get()) flag->gameObject().SetActive(true);
}

void Chest::ShowButton() {
  if (Button* button = openButton.Get()) button->gameObject().SetActive(true);
  if (Text* flag = flagText.Get()) flag->gameObject().SetActive(false);
}

void Chest::StartGlow() {
  if (!_glow) _glow = runtime().Instantiate(glowTemplate, &gameObject());
}

void Chest::StopGlow() {
  SceneObject* glow = _glow.Get();
  if (!glow) return;
  if (auto* effect = glow->GetComponent<ParticleEffect>()) effect->Stop();
  runtime().Destroy(glow);
  // Emptying the reference lets the next StartGlow make a new glow.
  _glow = nullptr;
}

void Chest::OpenBurst() {
  SceneObject* burst = runtime().Instantiate(burstTemplate, &gameObject());
  auto* effect = burst->GetComponent<ParticleEffect>();
  float duration = effect ? effect->duration : 1;
  if (effect) effect->Play();
  Ref<SceneObject> made(burst);
  // With no ParticleEffect the duration counts as 1, so the burst goes after 2.
  Invoke(duration * 2, [made] {
    if (SceneObject* object = made.Get()) object->runtime().Destroy(object);
  });
}

}  // namespace korvath
