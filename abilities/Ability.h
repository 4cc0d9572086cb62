#pragma once

#include "abilities/AbilitySequence.h"
#include "abilities/AbilityTrigger.h"
#include "abilities/AbilityTriggerer.h"
#include "platform/runtime/Component.h"

namespace korvath {

class Card;
class PendingAction2;

// A card's effect: a component on its card's object, listed in the card's abilities. The kinds
// of the ability language fill in how it reacts to a trigger; the match sees only this.
class Ability : public Component {
 public:
  AbilityTrigger trigger = AbilityTrigger::NONE;  // the event it waits for
  bool undoable = false;  // the effect is continuous and can be taken back
  AbilitySequence sequence;

  Card* card() const;  // the card on the same object, or none

  // Receives every trigger that reaches its card, inside its own action node; what it does is
  // queued under invoker.
  virtual void Execute(PendingAction2* invoker, AbilityTrigger firedTrigger, AbilityTriggerer triggerer) = 0;
  virtual bool IsComplete() const = 0;
  virtual bool CheckSequence() = 0;  // the sequence allows the ability now
  // The new-round reset; refreshes the card's ability markers.
  virtual void ResetTracking(bool rightBeforeFinalRound);
  // A block ability fires before the other cards of its slot.
  virtual bool IsBlockAbility() const { return false; }

  // Whether the ability may still act in this round, judged by the phase the banner shows.
  bool CanStillTriggerThisRound();
};

}  // namespace korvath
