/*
 * Exchanges the places and owners of two cards through a chain of queued actions. Both places are
 * recorded first; then come the undo passes, the two moves, the handover of owners and the passes
 * that announce the move. The steps share one record, so each card goes to where the other stood
 * at the start, whatever has moved since. The order matters: effects must be undone under the old
 * owners and applied again under the new ones.
 */
#include "abilities/SwapCard.h"

#include <array>
#include <memory>
#include <utility>
#include <vector>

#include "cards/Card.h"
#include "cards/Player.h"
#include "engine/AnimationManager.h"
#include "engine/GameEngine.h"
#include "engine/GameRandom.h"
#include "platform/runtime/SceneObject.h"
#include "presentation/FocusManager.h"

namespace korvath {
namespace {

// Where a card of the swap stood before anything moved.
struct SwapPlace {
  // The references are checked before use in the queued steps, as a card or parent may be gone by
  // then.
  Ref<Card> card;
  Ref<SceneObject> parent;
  Vec2 position;
  // The order among the parent's children, restored separately from the position.
  int siblingIndex = 0;
  Ref<Player> player;
};

SwapPlace Record(Card* card) {
  SceneObject& object = card->gameObject();
  return {Ref<Card>(card), Ref<SceneObject>(object.parent()), object.position(), object.GetSiblingIndex(),
          Ref<Player>(card->GetCurrentPlayer())};
}

// Queues one pass over the cards' abilities; the engine is looked up when the pass runs.
void QueuePass(PendingAction* invoker, AbilityTrigger trigger, const Ref<Card>& triggeringCard) {
  AnimationManager::AddAction(
      [trigger, triggeringCard](PendingAction* node) {
        if (GameEngine::instance)
          GameEngine::instance->TriggerAllCardAbilities(node, trigger, triggeringCard.Get(), nullptr);
      },
      invoker);
}

}  // namespace

void SwapCard::Init() {
  Ability::Init();
  target.excludeUndraftable = true;
}

void SwapCard::DoAbility(PendingAction* invoker, const CardList& targetCards, AbilityTrigger) {
  Card* own = card();
  if (targetCards.empty() || !targetCards.front() || !own) return;
  Card* one = own;
  Card* two = targetCards.front().Get();  // further targets are ignored
  // Which card's passes and move come first: the same on both devices.
  if (GameRandom::Range(0, 2, true) == 0) std::swap(one, two);
  // Shared ownership keeps the record alive for the queued steps after this call returns.
  auto places = std::make_shared<std::array<SwapPlace, 2>>(std::array<SwapPlace, 2>{Record(one), Record(two)});

  if (FocusManager::instance) {
    std::vector<Card*> secondary;
    // The other targets are focused too, though only the first is swapped.
    for (const Ref<Card>& listed : targetCards)
      if (listed) secondary.push_back(listed.Get());
    FocusManager::instance->FocusCards(invoker, own, secondary, AnimationManager::ABILITY_FOCUS_PAUSE_DELAY(), false);
  }

  const SwapPlace& first = (*places)[0];
  const SwapPlace& second = (*places)[1];
  QueuePass(invoker, AbilityTrigger::UNDO_ALL, first.card);
  QueuePass(invoker, AbilityTrigger::UNDO_ALL, second.card);
  // While marked, neither card's abilities run nor does either qualify for anything, so every
  // continuous effect still resting on them is taken back.
  AnimationManager::AddAction(
      [places](PendingAction* node) {
        // The mark is temporary: the step after the moves clears it.
        for (SwapPlace& place : *places)
          if (place.card) place.card->destroyed = true;
        if (GameEngine::instance)
          GameEngine::instance->TriggerAllCardAbilities(node, AbilityTrigger::CHECK_UNDO_ONLY, nullptr, nullptr);
      },
      invoker);
  // An action of its own to group the two moves, so the handover queued next on invoker comes
  // after both.
  PendingAction* moves = AnimationManager::AddAction(nullptr, invoker, true);
  for (int i = 0; i < 2; ++i) {
    AnimationManager::AddAction(
        [places, i](PendingAction* node) {
          const SwapPlace& from = (*places)[i];
          // Index 0 takes its destination from place 1, and index 1 from place 0.
          const SwapPlace& to = (*places)[1 - i];
          if (from.card && to.parent)
            from.card->MoveToNewParent(node, to.parent.Get(), to.position, false, false, nullptr, nullptr, 0);
        },
        moves);
  }
  AnimationManager::AddAction(
      [places](PendingAction* node) {
        for (int i = 0; i < 2; ++i) {
          const SwapPlace& from = (*places)[i];
          const SwapPlace& to = (*places)[1 - i];
          if (!from.card) continue;
          // Done once both cards have their new parents, since a change of parent disturbs the
          // order. Cards from indices 1 and 4 end at 4 and 1.
          from.card->gameObject().SetSiblingIndex(to.siblingIndex);
          // Must be cleared before the POST_MOVE passes, or the cards' abilities would not run in
          // them.
          from.card->destroyed = false;
          // The owner comes from the record, because after the first round of this loop the other
          // card's current player has already changed.
          from.card->SetPlayer(to.player.Get());
          from.card->RefreshUI(node);
        }
      },
      invoker);
  QueuePass(invoker, AbilityTrigger::POST_MOVE, first.card);
  QueuePass(invoker, AbilityTrigger::POST_MOVE, second.card);
}

}  // namespace korvath
