/*
 * Opens a chest under a place name drawn at random and later hides it once its particle burst has
 * had time to play. Chests in a match draw from one shared list, so a name doesn't return until
 * the list has run out.
 */
#include "presentation/ConquestChest.h"

#include "engine/GameRandom.h"
#include "platform/runtime/SceneObject.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/ParticleEffect.h"
#include "platform/ui/Text.h"

namespace korvath {

const std::vector<std::string> ConquestChest::PLACE_NAMES = {
    "Pagos", "Kanbu", "Yares",    "Wahlia", "Jeah",  "Kashire", "Resa",   "Phodon", "Talta",
    "Uchisgend", "Hok", "Aqalo", "Zhido", "Merton", "Crekrego", "Yhing", "Kurtos", "Elodium",
};

// Assigns a copy, so erasing drawn names leaves PLACE_NAMES whole for the next refill.
void ConquestChest::Init() { names = PLACE_NAMES; }

void ConquestChest::HandleStartConquest() {
  // A match that opens more chests than there are names starts over with the whole list.
  std::vector<std::string>& left = names.get();
  if (left.empty()) Init();
  int index = GameRandom::Range(0, static_cast<int>(left.size()), true);
  // Copied before the erase, which would invalidate a reference into the list.
  std::string name = left[index];
  left.erase(left.begin() + index);
  if (Text* label = gameObject().GetComponentInChildren<Text>(true)) {
    label->text = name;
    label->SetEnabled(true);
  }
  if (Image* image = GetComponent<Image>()) image->SetEnabled(true);
  gameObject().SetActive(true);
}

void ConquestChest::Hide() { gameObject().SetActive(false); }

// Hides the label and image at once but keeps the object active for the burst's duration, or 0
// without a particle. HandleStartConquest has to enable both again for that reason.
void ConquestChest::HandleEndConquest() {
  if (Text* label = gameObject().GetComponentInChildren<Text>(true)) label->SetEnabled(false);
  if (Image* image = GetComponent<Image>()) image->SetEnabled(false);
  float duration = 0;
  if (particle) {
    particle->Play();
    duration = particle->duration;
  }
  Ref<ConquestChest> self(this);
  SequencePtr hide = Tweens::NewSequence();
  hide->AppendInterval(duration);
  hide->AppendCallback([self] {
    if (self) self->Hide();
  });
  hide->SetTarget(this);
}

}  // namespace korvath
