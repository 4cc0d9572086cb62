/*
 * Works out the difference between the card rings shown and those wanted, and queues just that on
 * the action tree. FocusCards settles the primary ring, drops secondary rings no longer wanted,
 * then makes the missing ones. A removed ring fades out by itself, so the manager forgets it at
 * once.
 */
#include "engine/MatchShell.h"
#include "presentation/FocusManager.h"

#include <algorithm>

#include "cards/Card.h"
#include "engine/AnimationManager.h"
#include "platform/runtime/SceneObject.h"
#include "presentation/FocusRing.h"
#include "presentation/PresentationSeams.h"

namespace korvath {

FocusManager::FocusManager() { instance = this; }

FocusManager::~FocusManager() {
  if (instance == this) instance = nullptr;
}

SceneObject* FocusManager::GetFocusParent() {
  if (!instance) return nullptr;
  bool game = MatchShell::MatchShown();
  return game ? instance->gameFocusRingParent.Get() : instance->menuFocusRingParent.Get();
}

Card* FocusManager::SourceCard(const FocusRing& ring) {
  return ring.source ? ring.source->GetComponent<Card>() : nullptr;
}

// The pause is added from inside an action, under that action's node, so it is created when the
// step's turn comes and not when it is queued.
void FocusManager::AddPauseStep(PendingAction* invoker, float seconds) {
  AnimationManager::AddAction([seconds](PendingAction* node) { AnimationManager::AddPause(seconds, node); }, invoker);
}

void FocusManager::FocusCards(PendingAction* invoker, Card* card, const std::vector<Card*>& secondaryCards,
                              float pauseDelay, bool forcePause) {
  // Both flags are taken before the rings change, because the closing pause depends on what was
  // shown on entry.
  bool noPrevious = !_focusRing;
  bool primaryChanged = _focusRing && _focusRing->source.Get() != &card->gameObject();
  if (primaryChanged) AddPauseStep(invoker, AnimationManager::ABILITY_END_DELAY());

  std::vector<Card*> toDo = secondaryCards;
  bool primaryShown = false;
  if (_focusRing) {
    if (SourceCard(*_focusRing) != card) {
      _focusRing->RemoveFocus(invoker);
      _focusRing.Reset();
    } else {
      primaryShown = true;
    }
  }

  // Runs backwards, so erasing an entry does not shift those still to be visited.
  for (int i = static_cast<int>(_secondaryFocusRings.size()) - 1; i >= 0; --i) {
    FocusRing* ring = _secondaryFocusRings[i].Get();
    Card* ringCard = ring ? SourceCard(*ring) : nullptr;
    // With rings on A and B, and B and C wanted, A's ring is removed, B's is kept and crossed off,
    // and C alone gets a new one. A ring without a card matches nothing and is dropped.
    auto kept = ringCard ? std::find(toDo.begin(), toDo.end(), ringCard) : toDo.end();
    if (kept != toDo.end()) {
      toDo.erase(kept);
      continue;
    }
    if (ring) ring->RemoveFocus(invoker);
    _secondaryFocusRings.erase(_secondaryFocusRings.begin() + i);
  }

  bool madePrimary = false;
  if (!primaryShown) {
    _focusRing = FocusRing::FocusOn(invoker, &card->gameObject(), true, false);
    if (PresentationSeams::startFloatAnimation) PresentationSeams::startFloatAnimation(FocusRing::HighlightOf(*card));
    madePrimary = true;
  }
  for (Card* secondary : toDo)
    _secondaryFocusRings.emplace_back(FocusRing::FocusOn(invoker, &secondary->gameObject(), false, false));

  // When the primary card stays the same there is no pause, even if secondary rings changed,
  // unless it is forced.
  if ((madePrimary && (noPrevious || primaryChanged)) || forcePause) AddPauseStep(invoker, pauseDelay);
}

void FocusManager::ClearCardFocus(PendingAction* invoker) {
  if (_focusRing) _focusRing->RemoveFocus(invoker);
  _focusRing.Reset();
  for (const Ref<FocusRing>& ring : _secondaryFocusRings)
    if (ring) ring->RemoveFocus(invoker);
  _secondaryFocusRings.clear();
}

}  // namespace korvath
