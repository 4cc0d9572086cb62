/*
 * Turns value.custom into a concrete choice for each target and applies it when an icon lands.
 * DoAbility queues one action per target, ReplaceTarget picks the card or the mark and starts the
 * flight, and DoReplace makes the change. The choice travels by value from ReplaceTarget to
 * DoReplace, so the card drawn is the card that arrives. A choice that finds nothing ends in
 * ReplaceTarget, before any selection is reset or icon flies.
 */
#include "abilities/ReplaceCard.h"

#include <optional>

#include "cards/Card.h"
#include "cards/DeckManager.h"
#include "cards/GameData.h"
#include "cards/Player.h"
#include "cards/Stat.h"
#include "engine/AnimationManager.h"
#include "engine/DrawPool.h"
#include "engine/GameEngine.h"
#include "engine/GameRandom.h"
#include "engine/LogError.h"
#include "platform/runtime/SceneObject.h"

namespace korvath {
namespace {

bool CityFull() { return GameEngine::instance && GameEngine::instance->cityFull; }

// Falls back to the card's own position when it has no such widget.
Vec2 PositionOf(const Ref<Stat>& widget, const Card& fallback) {
  return widget ? widget->gameObject().position() : fallback.gameObject().position();
}

}  // namespace

void ReplaceCard::Init() {
  Ability::Init();
  // This also keeps a card already marked undraftable from being picked to be marked again.
  target.excludeUndraftable = true;
}

void ReplaceCard::DoAbility(PendingAction* invoker, const CardList& targetCards, AbilityTrigger firedTrigger) {
  int targetCount = static_cast<int>(targetCards.size());
  Ref<ReplaceCard> self(this);
  for (const Ref<Card>& targetRef : targetCards) {
    AnimationManager::AddAction(
        [self, targetRef, firedTrigger, targetCount](PendingAction* node) {
          if (self && targetRef) self->ReplaceTarget(node, targetRef.Get(), firedTrigger, targetCount);
        },
        invoker);
  }
}

void ReplaceCard::ReplaceTarget(PendingAction* node, Card* targetCard, AbilityTrigger firedTrigger,
                                int targetCount) {
  Player* owner = targetCard->GetCurrentPlayer();
  DeckManager* deck = DeckManager::instance;
  // A custom value that matches none of the keywords below stays as it is and is taken as a card
  // ID, which the validity check further down must accept.
  std::string cardID = value.custom;
  bool makeUndraftable = false;
  bool makeFree = false;
  bool fromDrawDeck = false;
  bool fromCityDeck = false;
  bool found = true;
  // The deck's draws fall back to the whole deck, so one card the owner may draw is enough.
  auto drawFromDeck = [&](auto draw) {
    // Sets the shared found flag, so a missing deck or an owner with nothing to draw ends in the
    // log message below, and fromDrawDeck stays false.
    found = deck && deck->HasCardForPlayer(owner);
    if (!found) return;
    cardID = draw();
    fromDrawDeck = true;
  };
  auto phaseDraw = [&] {
    // A target without a phase draws from any phase.
    PhaseEnum phase = targetCard->phase == PhaseEnum::PHASE_NONE ? PhaseEnum::PHASE_ANY : targetCard->phase;
    drawFromDeck([&] { return deck->GetRandomCardIDOfPhase(phase, owner); });
  };

  if (cardID == NAME_OF_TARGET) {
    cardID = targetCard->cardID;
  } else if (cardID == UNDRAFTABLE) {
    makeUndraftable = true;
    // A pool always keeps a card that can be drafted.
    DrawPool* pool = targetCard->drawPool();
    // With two draftable cards left one may still be marked; with one left the target stays as it
    // is, and nothing is logged.
    if (pool && pool->GetDraftableDrawnCards().size() <= 1) return;
  } else if (cardID == FREE) {
    makeFree = true;
  } else if (cardID == DECK_SAME_TYPE) {
    std::string type = targetCard->type;
    // A wasted or ruined card no longer shows its real type, so the one it had before is used. If
    // that is empty or itself waste or ruins, the draw goes by phase instead.
    if (targetCard->IsWasteOrRuins()) type = targetCard->preRuinedType;
    if (type.empty() || type == Card::TYPE_RUINS || type == Card::TYPE_WASTE)
      phaseDraw();
    else
      drawFromDeck([&] { return deck->GetRandomCardIDOfType(type, owner); });
  } else if (cardID == DECK_ANY) {
    drawFromDeck([&] { return deck->GetRandomCardID(owner); });
  } else if (cardID == DECK_REDRAW) {
    if (CityFull()) {
      fromCityDeck = true;
      const std::vector<Ref<Card>>* city = nullptr;
      // The discards serve only when the city deck is empty. Just the ID is read from the drawn
      // card; the list is not changed here.
      if (owner) city = owner->cityDeck.empty() ? &owner->cityDiscards : &owner->cityDeck;
      found = city && !city->empty();
      if (found) {
        const Ref<Card>& drawn = (*city)[static_cast<size_t>(GameRandom::Range(0, static_cast<int>(city->size()), true))];
        found = static_cast<bool>(drawn);
        if (found) cardID = drawn->cardID;
      }
    } else {
      phaseDraw();
    }
  }
  // The two marking choices leave the keyword in cardID, which is no card to look up, so they skip
  // this check.
  if (found && !makeUndraftable && !makeFree) found = GameData::instance && GameData::instance->IsValidCardID(cardID);
  if (!found) {
    LogError::Log("Replace found no card to put in the place of " + targetCard->cardID + " (" + value.custom + ")",
                  false);
    return;
  }

  // The card just chosen in the draft is changing: its player chooses again.
  if (firedTrigger == AbilityTrigger::SELECT_DRAFT_CARD && owner) owner->ResetSelection();
  // With switchTargetAndSelf the target only guides the choice and the ability's own card changes:
  // "nameOfTarget" then turns the own card into a copy of the target.
  Card* changed = sequence.switchTargetAndSelf ? card() : targetCard;
  if (!changed) return;

  std::string spriteKey;
  std::optional<int> amount;
  if (makeUndraftable) {
    spriteKey = "ATTACK";
  } else if (makeFree) {
    spriteKey = "GOLD";
    amount = 0;
  } else {
    // GameData exists here, because the check above failed without it.
    spriteKey = cardID == Card::ID_WASTE ? "W" : GameData::instance->GetCardType(cardID).substr(0, 1);
  }

  if (sequence.skipAnimation) {
    // Without a flight the change is made at once, under the same node.
    DoReplace(node, changed, makeUndraftable, makeFree, cardID, fromDrawDeck, fromCityDeck);
    return;
  }
  Vec2 start = GetAnimationSourcePosition(targetCard, "", std::nullopt);
  // A card made free gets its icon on the cost, the other choices on the type.
  Vec2 end = PositionOf(makeFree ? changed->costStat : changed->typeStat, *changed);
  Ref<ReplaceCard> self(this);
  Ref<Card> changedRef(changed);
  GainFunction land = [self, changedRef, makeUndraftable, makeFree, cardID, fromDrawDeck, fromCityDeck](
                          PendingAction* landed, int) {
    if (self && changedRef)
      self->DoReplace(landed, changedRef.Get(), makeUndraftable, makeFree, cardID, fromDrawDeck, fromCityDeck);
  };
  AnimateStatAndCallback(node, this, amount, spriteKey, start, end, land, false, false, true, "", StatSize::SIZE_FLYING,
                         targetCount);
}

void ReplaceCard::DoReplace(PendingAction* invoker, Card* card, bool makeUndraftable, bool makeFree,
                            const std::string& cardID, bool fromDrawDeck, bool fromCityDeck) {
  if (!card || card->destroyed) return;  // already replaced
  if (makeUndraftable) {
    card->undraftable = true;
    card->RefreshUI(invoker);
  } else if (makeFree) {
    card->free = true;
    card->RefreshUI(invoker);
  } else {
    // The old card is kept only when it is unplaced and the city is full; a placed card is
    // destroyed in either case.
    bool destroyOld = card->placed() || !CityFull();
    card->ReplaceWithNew(invoker, cardID, fromDrawDeck, fromCityDeck, destroyOld);
  }
}

}  // namespace korvath
