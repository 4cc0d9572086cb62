// The kinds that change whether a card is in play: knock-out, revival and ruin.
#include "abilities/DestroyCard.h"
#include "abilities/DiscardCard.h"
#include "abilities/UndiscardCard.h"
#include "cards/Card.h"
#include "cards/Player.h"
#include "cards/Stat.h"
#include "engine/AnimationManager.h"
#include "engine/GameEngine.h"
#include "engine/MatchMetrics.h"

namespace korvath {
namespace {

// Passed as a function, so each target supplies the widget its own icon flies to.
Component* DurabilityWidget(const Card& card) { return card.durStat.Get(); }
Component* TypeWidget(const Card& card) { return card.typeStat.Get(); }

}  // namespace

void DiscardCard::DoAbility(PendingAction* invoker, const CardList& targetCards, AbilityTrigger) {
  AnimateOntoEachTarget(invoker, targetCards, "ATTACK", StatSize::SIZE_LARGE, DurabilityWidget,
                        [](PendingAction* node, Card* target) {
                          // The shield is looked up when the hit is applied, not when the ability
                          // fires, so a shield gained or lost in between counts. A shielded card
                          // loses the shield and is not discarded by this hit.
                          if (target->shieldedStat)
                            target->RemoveBonusStat(node, BonusStatType::SHIELD);
                          else
                            target->DiscardPreResolution(node, true, "NonCombatCardDisabled");
                        });
}

void UndiscardCard::DoAbility(PendingAction* invoker, const CardList& targetCards, AbilityTrigger) {
  AnimateOntoEachTarget(invoker, targetCards, "DURABILITY", StatSize::SIZE_FLYING, DurabilityWidget,
                        [](PendingAction* node, Card* target) {
                          // Noted before the call below, which can change the flag. Knocked out
                          // before and not after means the card came back; a card that was in play
                          // (false before) or that stays out (true after) triggers nothing.
                          bool knockedOut = target->discardedPreResolution;
                          target->UndiscardPreResolution(node, false);
                          // Only a card that came back counts as placed again.
                          if (!knockedOut || target->discardedPreResolution) return;
                          // The placing pass is queued rather than run here, so it holds the card
                          // by Ref and checks it again when its turn comes.
                          Ref<Card> revived(target);
                          AnimationManager::AddAction(
                              [revived](PendingAction* step) {
                                if (revived && GameEngine::instance)
                                  GameEngine::instance->TriggerAllCardAbilities(step, AbilityTrigger::EACH_PLACE,
                                                                                revived.Get(), nullptr);
                              },
                              node);
                        });
}

// As a target's turn comes, before its icon flies, "CardRuined" for its owner's user id, value 0.
void DestroyCard::DoAbility(PendingAction* invoker, const CardList& targetCards, AbilityTrigger) {
  // Two callbacks share a target: the first turns it into ruins, the second only records the
  // event.
  AnimateOntoEachTarget(
      invoker, targetCards, "Q", StatSize::SIZE_FLYING, TypeWidget,
      [](PendingAction* node, Card* target) { target->TurnToWasteOrRuins(node, false, Card::TYPE_RUINS); },
      [](PendingAction*, Card* target) {
        // The owner is read while the card is not yet ruined by this ability; a card without a
        // player records no event.
        if (Player* owner = target->GetCurrentPlayer())
          MatchMetrics::Game(owner->userID(), MatchMetrics::GAME_EVENT_CardRuined, 0, target);
      });
}

}  // namespace korvath
