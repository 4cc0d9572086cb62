// Ability triggers: which cards hear a trigger, in which order, and the steps that run them.
#include <algorithm>

#include "abilities/Ability.h"
#include "cards/Card.h"
#include "cards/District.h"
#include "cards/Player.h"
#include "engine/AnimationManager.h"
#include "engine/DrawPool.h"
#include "engine/GameEngine.h"
#include "engine/GameRandom.h"
#include "engine/IntroSort.h"
#include "engine/MatchTutorial.h"

namespace korvath {
namespace {

std::vector<Card*> DistrictCards(const Player* player) {
  return player && player->district ? player->district->GetCards() : std::vector<Card*>{};
}

bool CanTriggerFromDraft(const Card& card) {
  return std::any_of(card.abilities.begin(), card.abilities.end(),
                     [](const Ref<Ability>& ability) { return ability && ability->sequence.canTriggerFromDraft; });
}

bool FirstAbilityIsAlways(const Card& card) {
  return !card.abilities.empty() && card.abilities.front() && card.abilities.front()->trigger == AbilityTrigger::ALWAYS;
}

// A candidate with its sort key, read once: neither changes while the candidates are sorted.
struct TriggerCandidate {
  Card* card;
  int slot;
  bool blocks;
};

// Slot index first; at equal slots a card with a block ability goes first.
int CompareTriggerOrder(const TriggerCandidate& x, const TriggerCandidate& y) {
  if (x.slot != y.slot) return x.slot < y.slot ? -1 : 1;
  if (x.blocks && !y.blocks) return -1;
  if (y.blocks && !x.blocks) return 1;
  return 0;
}

// One card's step: the card prepares, then each of its abilities runs in a step of its own.
void RunCardTrigger(PendingAction* step, const Ref<Card>& cardRef, AbilityTrigger trigger,
                    const AbilityTriggerer& triggerer) {
  if (GameEngine* engine = GameEngine::instance) {
    auto& scheduled = engine->_cardsScheduledToTrigger;
    auto it = std::find(scheduled.begin(), scheduled.end(), cardRef);
    if (it != scheduled.end()) scheduled.erase(it);
  }
  Card* card = cardRef.Get();
  if (!card || card->destroyed) return;
  card->BeforeTriggeringAbilities();
  for (const Ref<Ability>& ability : card->abilities) {  // only queues steps: the list stays as it is
    AnimationManager::AddAction(
        [cardRef, ability, trigger, triggerer](PendingAction* node) {
          Card* owner = cardRef.Get();
          if (!owner || owner->destroyed || !ability) return;
          ability->Execute(node, trigger, triggerer);
        },
        step);
  }
}

}  // namespace

std::vector<Card*> GameEngine::GetAllDistrictCards(bool ordered) const {
  std::vector<Card*> first = DistrictCards(netPlayer0());
  std::vector<Card*> second = DistrictCards(netPlayer1());
  if (!ordered) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
  }
  // Slot by slot, over the longer district, one draw per slot.
  std::vector<Card*> cards;
  size_t slots = std::max(first.size(), second.size());
  for (size_t i = 0; i < slots; ++i) {
    Card* zero = i < first.size() ? first[i] : nullptr;
    Card* one = i < second.size() ? second[i] : nullptr;
    if (GameRandom::RangeDouble(0, 1, true) >= 0.5) std::swap(zero, one);
    for (Card* card : {zero, one})
      if (card) cards.push_back(card);
  }
  return cards;
}

void GameEngine::TriggerAllCardAbilities(PendingAction* invoker, AbilityTrigger trigger, Card* triggeringCard,
                                         Player* triggeringPlayer) {
  if (MatchTutorial::Flag(TutorialFlag::HIDE_SKILLS)) return;
  if (triggeringCard && !triggeringCard->placed() && trigger != AbilityTrigger::SELECT_DRAFT_CARD) return;

  std::vector<Card*> candidates = GetAllDistrictCards(false);
  for (Player* player : orderedPlayers()) {
    DrawPool* pool = player->currentDrawPool.Get();
    if (!pool) continue;
    for (Card* card : pool->Cards())
      if (CanTriggerFromDraft(*card) && std::find(candidates.begin(), candidates.end(), card) == candidates.end())
        candidates.push_back(card);
  }
  Shuffle(candidates, true);
  // The same capacity as the card list, so the sort's depth limit is the same.
  std::vector<TriggerCandidate> ordered;
  ordered.reserve(candidates.capacity());
  for (Card* card : candidates) ordered.push_back({card, card->gameObject().GetSiblingIndex(), card->HasBlockAbility()});
  IntroSort(ordered, CompareTriggerOrder);

  AbilityTriggerer triggerer{triggeringCard, triggeringPlayer};
  bool undoOnly = trigger == AbilityTrigger::UNDO_ALL || trigger == AbilityTrigger::CHECK_UNDO_ONLY;
  for (const TriggerCandidate& candidate : ordered) {
    Card* card = candidate.card;
    Ref<Card> cardRef(card);
    if (!undoOnly && FirstAbilityIsAlways(*card)) {
      // A card that reacts to everything waits for one step at a time.
      auto& scheduled = _cardsScheduledToTrigger;
      if (std::find(scheduled.begin(), scheduled.end(), cardRef) != scheduled.end()) continue;
      scheduled.push_back(cardRef);
    }
    AnimationManager::AddAction(
        [cardRef, trigger, triggerer](PendingAction* step) { RunCardTrigger(step, cardRef, trigger, triggerer); },
        invoker);
  }
}

void GameEngine::RefreshCardAbilityVisibility() {
  for (Card* card : GetAllDistrictCards(false)) card->RefreshAbilityVisibility();
}

}  // namespace korvath
