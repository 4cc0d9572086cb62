#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "abilities/AbilitySequence.h"
#include "abilities/AbilityTarget.h"
#include "abilities/AbilityTrigger.h"
#include "abilities/AbilityTriggerer.h"
#include "abilities/AbilityValue.h"
#include "cards/StatSize.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Geometry.h"
#include "platform/runtime/Ref.h"

namespace korvath {

class Card;
class PendingAction;
class Player;

using CardList = std::vector<Ref<Card>>;

// A card's effect: a component on its card's object, listed in the card's abilities in table
// order. This base decides whether the ability fires at a trigger, finds its condition and
// target cards, keeps track of the cards it has affected and withdraws continuous effects that
// stop holding; a kind supplies only its effect (DoAbility) and its withdrawal (UndoAbility).
//
// Queries (IsComplete, CheckSequence, CanStillTriggerThisRound, ConditionHolds) change nothing
// and never draw from the replayable generator, so markers, tooltips and the computer player
// may ask at any time on either device without moving the match apart.
class Ability : public Component {
 public:
  using GainFunction = std::function<void(PendingAction* node, int delta)>;
  using StartAction = std::function<void(PendingAction* node)>;  // runs as a flight begins

  // What one application of a buff gave one target, so that its withdrawal takes back exactly that.
  struct AppliedBuff {
    Ref<Card> target;
    Ref<Card> changed;  // the card whose stats changed: the target, or the own card
    int attack = 0;
    int culture = 0;
    int durability = 0;
  };

  /* RECORDS */
  AbilityValue value;
  AbilityTarget target;
  AbilityTrigger trigger = AbilityTrigger::NONE;
  AbilityTarget condition;
  AbilitySequence sequence;
  bool undoable = false;  // continuous: withdrawn from cards that stop qualifying
  bool turnedOffThisRound = false;   // the round's chance roll failed
  bool checkedRandomChance = false;  // the round's chance roll was made
  CardList trackedCardTargets;       // affected since the last reset
  CardList activeCardTargets;        // a continuous effect holds on these
  CardList currentConditionCards;    // found by the last condition search
  CardList currentTargetCards;       // found by the last target search
  CardList extraConditionCards;      // further cards a kind highlights with the condition cards
  bool isRunning = false;            // the effect's steps are pending
  std::vector<AppliedBuff> appliedBuffs;  // per target, until its withdrawal or the round reset

  Card* card() const;       // the card on the same object, or none
  Player* owner() const;    // the card's current player
  Player* opponent() const;

  /* SET-UP: the factory calls Init, fills the records, then calls PostInit */
  virtual void Init();
  virtual void PostInit();

  /* THE CYCLE: the engine's trigger steps are the only callers of Execute */
  virtual void Execute(PendingAction* invoker, AbilityTrigger firedTrigger, const AbilityTriggerer& triggerer);
  virtual void DoAbility(PendingAction* invoker, const CardList& targetCards, AbilityTrigger firedTrigger);
  virtual void UndoAbility(PendingAction* invoker, const CardList& targetCards, AbilityTrigger firedTrigger);
  // A block ability fires before the other cards of its slot.
  virtual bool IsBlockAbility() const { return false; }

  // The new-round reset of the tracked cards and of the round's chance roll.
  void ResetTracking(bool rightBeforeFinalRound);
  // The round's chance roll, made once between resets: at the round reset, or at the first firing
  // of a card that arrived since. The only draw of the chance rule.
  void RollRandomChance();
  bool TriggerMatches(AbilityTrigger firedTrigger, const AbilityTriggerer& triggerer) const;
  // The cycle's condition check: records the condition cards, copies amounts from them and
  // follows their count with maxCount.
  bool ConditionExists(const AbilityTriggerer& triggerer);
  void InvokeDoAbility(PendingAction* invoker, const CardList& targetCards, AbilityTrigger firedTrigger);
  void InvokeUndoAbility(PendingAction* invoker, const CardList& targetCards, AbilityTrigger firedTrigger);

  /* QUERIES: free of side effects */
  bool IsComplete() const;
  // The timing rules allow the ability now. A chance not yet rolled this round counts as on.
  bool CheckSequence() const;
  bool CanStillTriggerThisRound() const;
  // Whether the condition would hold for this triggerer now; records and copies nothing. The
  // computer player's scoring asks this.
  bool ConditionHolds(const AbilityTriggerer& triggerer) const;

  /* TARGET SEARCH */
  // Cards selected by target for the ability. With replayable the candidates not in a fixed
  // order are shuffled with the replayable generator (the cycle); without, they stay in district
  // order (queries), which changes no count, since the search takes no more than its limits.
  static void FindTargets(const Ability& ability, const AbilityTarget& target, CardList& targetCards,
                          const CardList& excludeTargetCards, const AbilityTriggerer& triggerer, bool findAll,
                          bool replayable = true);
  static bool CheckTargetChecks(const Ability& ability, const AbilityTarget& target, Card* card,
                                const CardList& excludeTargetCards);

  /* AMOUNTS (bodies in abilities/AbilityAmounts.cpp) */
  void CheckAndCopyValueFromCard(Card* source, bool copyAttack, bool copyCulture, bool copyDurability,
                                 bool copyDamageFromAttack, bool copyAttackFromCulture, bool copyCultureFromAttack);
  void ApplyCopiedValueAdjustments(int& statValue) const;
  int GetRandomlyAdjustedValue(int statValue) const;  // draws only with a randomAdd

  /* ANIMATIONS (bodies in abilities/AbilityAmounts.cpp) */
  Vec2 GetAnimationSourcePosition(Card* source, const std::string& sourceSpriteKey,
                                  std::optional<int> sourceValue) const;
  // The condition cards, then the targets (when they are the source) and the extra cards; a copy.
  static std::vector<Card*> GetSecondaryFocusCards(const Ability& ability);
  GainFunction CreateAnimateAndBuffStatCallbackForStatChange(Card* changed, StatType statType, bool permanent);
  // An icon carrying amount flies from start to end; gain applies the change as the flight
  // starts (callbackFirst) or when it lands. ability may be none (the engine's own payouts).
  static void AnimateStatAndCallback(PendingAction* invoker, Ability* ability, std::optional<int> amount,
                                     const std::string& spriteKey, Card* startCard, Vec2 end, GainFunction gain,
                                     bool callbackFirst, bool floatAnimation, bool doFocus,
                                     const std::string& spriteFrameKey, StatSize statSize, int totalAnimations,
                                     StartAction extraStartAction = nullptr);
  static void AnimateStatAndCallback(PendingAction* invoker, Ability* ability, std::optional<int> amount,
                                     const std::string& spriteKey, Vec2 start, Card* endCard, GainFunction gain,
                                     bool callbackFirst, bool floatAnimation, bool doFocus,
                                     const std::string& spriteFrameKey, StatSize statSize, int totalAnimations);
  static void AnimateStatAndCallback(PendingAction* invoker, Ability* ability, std::optional<int> amount,
                                     const std::string& spriteKey, Vec2 start, Vec2 end, GainFunction gain,
                                     bool callbackFirst, bool floatAnimation, bool doFocus,
                                     const std::string& spriteFrameKey, StatSize statSize, int totalAnimations,
                                     StartAction extraStartAction = nullptr);
  void AnimateAndBuffFromValue(PendingAction* invoker, const CardList& targetCards, bool floatAnimation,
                               bool permanent, bool undo);
  void AnimateAndMoveGoldFromValue(PendingAction* invoker, const CardList& targetCards);
  void AnimateAndMoveIncomeAndResourcesFromValue(PendingAction* invoker, const CardList& targetCards, bool undo);
  // One icon after another flies onto each target, from the animation source to the spot
  // landingSpot picks on the target; effect is applied to that target when its icon lands.
  // beforeFlight, when given, runs for the target as its turn comes, before its icon flies.
  using TargetEffect = std::function<void(PendingAction* node, Card* targetCard)>;
  void AnimateOntoEachTarget(PendingAction* invoker, const CardList& targetCards, const std::string& spriteKey,
                             StatSize statSize, Component* (*landingSpot)(const Card& targetCard),
                             TargetEffect effect, TargetEffect beforeFlight = nullptr);

 private:
  bool Live(AbilityTrigger firedTrigger, const AbilityTriggerer& triggerer) const;
  void CheckActiveTargets(PendingAction* invoker, AbilityTrigger firedTrigger, const AbilityTriggerer& triggerer);
  bool ClearTracking(bool rightBeforeFinalRound);  // false when the ability keeps its cards
  // A onceEver effect counts as given only while it holds: the cards it is withdrawn from are no
  // longer tracked, so it is given again once they are back in force.
  void ForgetWithdrawn(const CardList& withdrawn);
  bool StillBestWithoutOwnBuff(const Card& active, const AbilityTriggerer& triggerer) const;
  // The cards a selector looks at, in district (or pool) order.
  static std::vector<Card*> Candidates(const Ability& ability, const AbilityTarget& target,
                                       const AbilityTriggerer& triggerer);
  // The search behind FindTargets, into plain pointers; targetCards starts empty.
  static void SearchTargets(const Ability& ability, const AbilityTarget& target, std::vector<Card*>& targetCards,
                            const CardList& excludeTargetCards, const AbilityTriggerer& triggerer, bool findAll,
                            bool replayable);
  // Evaluates the condition into found; false and true for the conditions on players.
  bool EvaluateCondition(const AbilityTriggerer& triggerer, CardList& found, bool replayable) const;
  void QueueRefreshMarkers(PendingAction* invoker);
  void BuffTarget(PendingAction* node, const Ref<Card>& targetRef, bool floatAnimation, bool permanent,
                  int targetCount);
  AppliedBuff& RecordApplied(Card* targetCard, Card* changed);

  mutable Ref<Card> card_;  // found once: the card outlives its abilities
  void WithdrawBuff(PendingAction* invoker, Card* targetCard, bool permanent);
};

}  // namespace korvath
