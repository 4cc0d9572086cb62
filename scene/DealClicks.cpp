/*
 * Carries a card click from the event system's listener over to a later frame: Clicked stores it
 * in _kept, where a newer eligible click replaces it, and Update replays it once choices are open
 * and input is unblocked.
 */
#include "scene/DealClicks.h"

#include "cards/Card.h"
#include "engine/GameEngine.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/EventSystem.h"

namespace korvath {

namespace {

bool TakesChoices(const GameEngine& engine) {
  return engine.state == StateEnum::STATE_PLACING || engine.state == StateEnum::STATE_COMBAT;
}

}  // namespace

void DealClicks::Start() {
  _events = EventSystem::For(runtime());
  if (!_events) return;
  Ref<DealClicks> self(this);
  _listener = _events->onClicked.AddListener([self](SceneObject* object) {
    if (self) self->Clicked(object);
  });
}

void DealClicks::OnDestroy() {
  // The id stays -1 when Start found no event system.
  if (_events && _listener >= 0) _events->onClicked.RemoveListener(_listener);
}

void DealClicks::Clicked(SceneObject* object) {
  Card* card = object ? object->GetComponent<Card>() : nullptr;
  if (!card || !engine || engine->state == StateEnum::STATE_POSTGAME || TakesChoices(*engine)) return;
  if (!engine->IsLocalPlayerOrLocalFriend(card->GetCurrentPlayer())) return;
  _kept = card;
}

void DealClicks::Update() {
  if (!_kept || !engine || !TakesChoices(*engine) || engine->inputBlocked()) return;
  Ref<Card> card = _kept;
  // Emptied before the call, so one kept click is replayed only once.
  _kept.Reset();
  card->HandleClick();
}

}  // namespace korvath
