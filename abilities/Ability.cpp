// The execution cycle of an ability: whether it is live and fires, its condition, the timing
// rules, the target search, the tracked and active cards, and the withdrawal of continuous
// effects. Amounts and animations are in abilities/AbilityAmounts.cpp.
#include "abilities/Ability.h"

#include <algorithm>
#include <typeinfo>

#include "abilities/DestroyCard.h"
#include "abilities/GiveBuff.h"
#include "abilities/ReplaceCard.h"
#include "abilities/UndiscardCard.h"
#include "cards/Card.h"
#include "cards/District.h"
#include "cards/Player.h"
#include "cards/Stat.h"
#include "engine/AnimationManager.h"
#include "engine/DrawPool.h"
#include "engine/GameEngine.h"
#include "engine/GameRandom.h"
#include "engine/MatchComputers.h"
#include "engine/MatchMetrics.h"
#include "engine/MatchTutorial.h"
#include "presentation/PhaseDisplay.h"

namespace korvath {
namespace {

// Compares by object identity, so two cards with the same cardID count as different cards.
bool Contains(const CardList& cards, const Card* card) {
  return std::any_of(cards.begin(), cards.end(), [card](const Ref<Card>& listed) { return listed.Get() == card; });
}

int StatAmount(const Ref<Stat>& stat) { return stat ? stat->amount() : 0; }

bool JudgesStat(AbilityTargetType type) {
  return type == AbilityTargetType::ATTACK || type == AbilityTargetType::CULTURE ||
         type == AbilityTargetType::DURABILITY;
}

// The types answered false are settled without a card search when they stand in a condition, so
// ConditionExists records no cards and copies no amounts for them. A type missing from the list
// counts as one that searches.
bool SelectsCards(AbilityTargetType type) {
  switch (type) {
    case AbilityTargetType::NONE:
    case AbilityTargetType::SELF:
    case AbilityTargetType::GOLD:
    case AbilityTargetType::WINNING:
    case AbilityTargetType::LOSING:
    case AbilityTargetType::RICHER: return false;
    default: return true;
  }
}

// The current stat a selector judges; only culture may be negative.
int JudgedStat(const Card& card, AbilityTargetType type) {
  switch (type) {
    case AbilityTargetType::ATTACK: return card.GetCurrentAttack(false);
    case AbilityTargetType::CULTURE: return card.GetCurrentCulture();
    case AbilityTargetType::DURABILITY: return card.GetCurrentDurability(false);
    default: return 0;
  }
}

// What the ability's own buff added to the stat a selector judges on the card.
int OwnBuff(const Ability& ability, const Card& card, AbilityTargetType type) {
  // Matches on changed and not on target, because a buff aimed at one card may have altered the
  // stats of the own card. A card without a record gives 0, which leaves its stat as it is.
  for (const Ability::AppliedBuff& applied : ability.appliedBuffs) {
    if (applied.changed.Get() != &card) continue;
    switch (type) {
      case AbilityTargetType::ATTACK: return applied.attack;
      case AbilityTargetType::CULTURE: return applied.culture;
      case AbilityTargetType::DURABILITY: return applied.durability;
      default: return 0;
    }
  }
  return 0;
}

// The candidate with the highest (or lowest) judged stat that passes the checks; none when no
// candidate has a positive stat (a non-zero one for culture). Ties keep the earlier card, or the
// favoured one. withoutOwnBuff judges each card without what the ability's own buff gave it.
Card* BestCandidate(const Ability& ability, const AbilityTarget& target, const std::vector<Card*>& candidates,
                    const CardList& excludeTargetCards, bool withoutOwnBuff = false, const Card* favoured = nullptr) {
  Card* best = nullptr;
  // These starting values lose to the first acceptable card, which holds as long as judged stats
  // stay above -99 for highest and below 99 for lowest.
  int bestValue = target.highest ? -99 : 99;
  for (Card* card : candidates) {
    // Applies the same checks as SearchTargets, so the best card is one the search can also take.
    // Otherwise a refused card could win here and the search would end with nothing.
    if (card->destroyed || !Ability::CheckTargetChecks(ability, target, card, excludeTargetCards)) continue;
    int v = JudgedStat(*card, target.type) - (withoutOwnBuff ? OwnBuff(ability, *card, target.type) : 0);
    bool better = target.highest ? v > bestValue : v < bestValue;
    // With withoutOwnBuff, a favoured card at 5 of which 3 are the ability's own is judged as 2.
    // Another card at 2 then ties with it, and the favoured card wins even if it comes later in
    // the list.
    if (v == bestValue && card == favoured) better = true;
    // The sign test is part of accepting a card, so a refused value does not move bestValue. For
    // the lowest attack among 0, 3 and 2, the 0 is passed over and 2 wins. For the lowest culture
    // among 1, 0 and -2, the result is -2.
    if (better && (v > 0 || (v != 0 && target.type == AbilityTargetType::CULTURE))) {
      best = card;
      bestValue = v;
    }
  }
  return best;
}

// The last test of the search: whether the selector's type picks this card. best may be null, and
// then a highest or lowest selector takes nothing. Types that judge players instead of cards fall
// to the default and take nothing either.
bool Takes(const Ability& ability, const AbilityTarget& target, Card* card, Card* best) {
  switch (target.type) {
    case AbilityTargetType::SELF: return card == ability.card();
    case AbilityTargetType::CARD_TYPE: return card->type == target.cardType;
    case AbilityTargetType::ANY: return true;
    case AbilityTargetType::ORDER: {
      int position = card->gameObject().GetSiblingIndex();
      // The position is counted from the own card: with that card at index 2 and an offset of 1,
      // only the card at index 3 is taken. Without sameAsSelf the bounds are fixed indexes, both
      // inclusive.
      if (target.sameAsSelf) {
        Card* own = ability.card();
        return own && position == own->gameObject().GetSiblingIndex() + target.offset;
      }
      return target.minValue <= position && position <= target.maxValue;
    }
    case AbilityTargetType::ATTACK:
    case AbilityTargetType::CULTURE:
    case AbilityTargetType::DURABILITY: {
      if (target.highest || target.lowest) return card == best;
      int v = JudgedStat(*card, target.type);
      // A maxValue of -1 normally means no upper limit, but culture can really be -1, so
      // maxValueIsNegativeOne marks it as a true bound. With a minimum of -3 and a maximum of -1,
      // a culture of 0 is refused when the flag is set and taken when it is not.
      bool bounded = target.maxValueIsNegativeOne || target.maxValue != -1;
      return v >= target.minValue && (!bounded || v <= target.maxValue);
    }
    default: return false;
  }
}

void AddDistrictCards(std::vector<Card*>& cards, const Player* player) {
  if (!player || !player->district) return;
  std::vector<Card*> district = player->district->GetCards();
  if (cards.empty())
    cards = std::move(district);
  else
    cards.insert(cards.end(), district.begin(), district.end());
}

// Has the same signature as AddDistrictCards, so that Candidates can pick either one through a
// single function pointer.
void AddPoolCards(std::vector<Card*>& cards, const Player* player) {
  if (!player || !player->currentDrawPool) return;
  for (Card* card : player->currentDrawPool->Cards()) cards.push_back(card);
}

}  // namespace

// The lookup is repeated while the cached reference is empty and is skipped once it has found the
// card.
Card* Ability::card() const {
  if (!card_) card_ = GetComponent<Card>();
  return card_.Get();
}

// Asked of the card on each call and not cached, so the answer follows the card when its current
// player changes.
Player* Ability::owner() const {
  Card* own = card();
  return own ? own->GetCurrentPlayer() : nullptr;
}

Player* Ability::opponent() const {
  Player* player = owner();
  return player && GameEngine::instance ? GameEngine::instance->GetOtherPlayer(player) : nullptr;
}

// ---- Set-up ----

void Ability::Init() {
  // The place in this list matters: CheckSequence counts the abilities before this one for the
  // after rule, so abilities must be initialised in the order they are meant to run.
  if (Card* own = card()) own->abilities.emplace_back(this);
  target.excludeSelf = false;
  target.mostRecent = false;
  // A condition by default looks at other cards, in reverse candidate order. That fixed order also
  // means a default condition search needs no shuffle. The records are filled in after Init and
  // may change these fields.
  condition.excludeSelf = true;
  condition.mostRecent = true;
  ResetTracking(false);
}

void Ability::PostInit() {
  // When the condition cards are meant to be the targets, both searches must be able to reach the
  // same cards. The own card is therefore admitted again and the reversed order is dropped,
  // whatever the records put in these two fields.
  if (!sequence.conditionIsTarget) return;
  condition.excludeSelf = false;
  condition.mostRecent = false;
}

void Ability::DoAbility(PendingAction*, const CardList&, AbilityTrigger) {}

void Ability::UndoAbility(PendingAction*, const CardList&, AbilityTrigger) {}

// ---- The cycle ----

void Ability::Execute(PendingAction* invoker, AbilityTrigger firedTrigger, const AbilityTriggerer& triggerer) {
  // Both lists are emptied before the first return, so a firing that is refused does not leave the
  // cards of an earlier one behind.
  currentTargetCards = CardList();
  currentConditionCards = CardList();
  Card* own = card();
  if (!IsAlive() || !own || own->destroyed) return;

  if (Live(firedTrigger, triggerer)) {
    // The validity check has nothing to do while no card is active and no tracked card follows it.
    bool trackedFollow = (sequence.switchTargetAndSelf || sequence.clearInvalidTargets) && !trackedCardTargets.empty();
    // Runs before the trigger is compared, so a continuous effect is rechecked at triggers that do
    // not fire the ability. The recheck may shuffle and so draw from the replayable generator;
    // changing when it runs changes the later draws of the match.
    if (undoable && !sequence.skipTargetUndoCheck && (!activeCardTargets.empty() || trackedFollow))
      CheckActiveTargets(invoker, firedTrigger, triggerer);
    // Returns instead of falling through: a trigger that is not this ability's own says nothing
    // about the condition, so the active cards keep their effect.
    if (!TriggerMatches(firedTrigger, triggerer)) return;
    if (ConditionExists(triggerer)) {
      // Must come before CheckSequence, which reads the result from turnedOffThisRound. It comes
      // after the condition, so no chance is drawn here while the condition fails.
      RollRandomChance();
      if (IsComplete() || !CheckSequence()) return;  // an effect already applied stays
      // The tracked cards are passed as exclusions, which keeps the ability from affecting a card
      // twice between resets. They also use up maxCount: with a maximum of 3 and two cards
      // tracked, one more can be found.
      FindTargets(*this, target, currentTargetCards, trackedCardTargets, triggerer, false);
      InvokeDoAbility(invoker, currentTargetCards, firedTrigger);
      // With doNotTrackTargets the cards enter neither list, so this firing uses up no limit and
      // the cycle does not withdraw it later.
      if (sequence.doNotTrackTargets || currentTargetCards.empty()) return;
      trackedCardTargets.insert(trackedCardTargets.end(), currentTargetCards.begin(), currentTargetCards.end());
      activeCardTargets.insert(activeCardTargets.end(), currentTargetCards.begin(), currentTargetCards.end());
      QueueRefreshMarkers(invoker);
      return;
    }
  }

  // Not live, or the condition no longer holds: every continuous effect is taken back, once.
  if (!undoable || activeCardTargets.empty()) return;
  // Copied first because ClearTracking may empty activeCardTargets. The lists are settled before
  // UndoAbility runs, so the next Execute finds no active card and does not take the effect back
  // again.
  CardList withdrawn = activeCardTargets;
  ClearTracking(false);
  ForgetWithdrawn(withdrawn);
  // Needed even after ClearTracking, which leaves both lists alone for a oncePerBuy or onceEver
  // ability.
  activeCardTargets = CardList();
  own->RefreshAbilityVisibility();
  InvokeUndoAbility(invoker, withdrawn, firedTrigger);
}

// Expects card() to be set, as Execute has checked. UNDO_ALL ends the effects of the card that
// triggered it; abilities on other cards stay live and get only the recheck of their active cards,
// since TriggerMatches refuses that trigger.
bool Ability::Live(AbilityTrigger firedTrigger, const AbilityTriggerer& triggerer) const {
  const Card& own = *card();
  if (firedTrigger == AbilityTrigger::UNDO_ALL && triggerer.triggeringCard.Get() == &own) return false;
  if (own.abilitiesBlockedForRound && !sequence.unblockable) return false;
  if (own.discardedPreResolution && !sequence.evenWhenDiscarded) return false;
  return true;
}

// Drops the active cards that no longer qualify and takes the effect back from them.
void Ability::CheckActiveTargets(PendingAction* invoker, AbilityTrigger firedTrigger,
                                 const AbilityTriggerer& triggerer) {
  std::vector<Card*> valid;
  // Searches with no exclusions and with findAll, because the active cards are usually tracked and
  // may already fill maxCount. With the normal limits they would fail their own recheck.
  SearchTargets(*this, target, valid, CardList(), triggerer, true, true);
  CardList kept;
  CardList invalid;
  for (const Ref<Card>& active : activeCardTargets) {
    if (!active) continue;  // gone with its object: nothing left to take back
    bool holds = std::find(valid.begin(), valid.end(), active.Get()) != valid.end() ||
                 StillBestWithoutOwnBuff(*active, triggerer);
    (holds ? kept : invalid).push_back(active);
  }
  // Here the dropped cards stop counting as affected, which frees their places within the same
  // Execute. With a maximum of 2 and cards A and B tracked, losing B leaves room for one new
  // target. This has to precede the move of kept on the next line.
  if (sequence.switchTargetAndSelf || sequence.clearInvalidTargets) trackedCardTargets = kept;
  activeCardTargets = std::move(kept);
  if (invalid.empty()) return;
  ForgetWithdrawn(invalid);
  InvokeUndoAbility(invoker, invalid, firedTrigger);
  QueueRefreshMarkers(invoker);
}

// A best-of selector's own buff never moves it off its card: the card with the least armor keeps
// the armor it was given while, without that armor, no other card has less.
bool Ability::StillBestWithoutOwnBuff(const Card& active, const AbilityTriggerer& triggerer) const {
  // The second chance is for highest and lowest selectors. For the others, failing the search is
  // final.
  if (!JudgesStat(target.type) || !(target.highest || target.lowest)) return false;
  std::vector<Card*> candidates = Candidates(*this, target, triggerer);
  // Say a lowest-durability buff raised a card from 1 to 4 while another card has 2. The plain
  // search now picks the other card, but without the buff the active card is judged as 1 and
  // stays. It is also favoured in a tie.
  return BestCandidate(*this, target, candidates, CardList(), true, &active) == &active;
}

bool Ability::TriggerMatches(AbilityTrigger firedTrigger, const AbilityTriggerer& triggerer) const {
  // These two triggers exist for taking effects back. In Execute they get as far as the recheck of
  // the active cards or the full withdrawal, and never to DoAbility.
  if (firedTrigger == AbilityTrigger::UNDO_ALL || firedTrigger == AbilityTrigger::CHECK_UNDO_ONLY) return false;
  Card* triggeringCard = triggerer.triggeringCard.Get();
  if (trigger == AbilityTrigger::ALWAYS) {
    // A revival does not answer a knock-out, nor a card on its way to ruins.
    bool reviveRefuses = firedTrigger == AbilityTrigger::DISCARD_PRE_RESOLUTION ||
                         (triggeringCard && triggeringCard->gettingRuined);
    return !reviveRefuses || !dynamic_cast<const UndiscardCard*>(this);
  }
  if (firedTrigger != trigger) return false;
  // A conquest belongs to a player, so the triggering card is not compared here.
  if (firedTrigger == AbilityTrigger::CONQUER) return triggerer.triggeringPlayer.Get() == owner();
  // An event with a triggering card normally fires that card's own abilities. fromTriggeringCard
  // lets other cards' abilities answer too, since the triggering card is then their candidate.
  return triggeringCard == card() || !triggeringCard || target.fromTriggeringCard;
}

bool Ability::EvaluateCondition(const AbilityTriggerer& triggerer, CardList& found, bool replayable) const {
  Player* own = owner();
  Player* other = opponent();
  switch (condition.type) {
    case AbilityTargetType::NONE:
    case AbilityTargetType::SELF: return true;
    // The comparisons are strict, so on equal points neither WINNING nor LOSING holds. A missing
    // player makes them false, while a missing stat counts as 0.
    case AbilityTargetType::WINNING: return own && other && StatAmount(own->vp) > StatAmount(other->vp);
    case AbilityTargetType::LOSING: return own && other && StatAmount(own->vp) < StatAmount(other->vp);
    case AbilityTargetType::RICHER: return own && other && StatAmount(own->gold) > StatAmount(other->gold);
    case AbilityTargetType::GOLD: {
      Player* player = condition.enemyPlayer ? other : own;
      int gold = player ? StatAmount(player->gold) : 0;
      // Both bounds are inclusive and a maxValue of -1 leaves the top open. A missing player
      // counts as having 0 gold, so a minimum of 0 still holds.
      return gold >= condition.minValue && (condition.maxValue == -1 || gold <= condition.maxValue);
    }
    default: break;
  }
  // The search stops at the condition's own maxCount, so a minCount above a limited maxCount can't
  // be reached.
  FindTargets(*this, condition, found, CardList(), triggerer, false, replayable);
  if (condition.absence) return found.empty();
  // At least one card is required even when minCount is 0; a condition that wants no cards uses
  // absence.
  return !found.empty() && static_cast<int>(found.size()) >= condition.minCount;
}

bool Ability::ConditionExists(const AbilityTriggerer& triggerer) {
  CardList found;
  bool holds = EvaluateCondition(triggerer, found, true);
  if (!SelectsCards(condition.type)) return holds;
  // Stored before the target search, because CheckTargetChecks reads this list for
  // excludeConditionCards. It is stored even when the condition fails.
  currentConditionCards = found;
  if (holds && !found.empty()) {
    // Amounts come from a single card. Under the default reversed order the front is the latest
    // candidate found, and leastRecent takes the back, the earliest of them.
    Card* source = (condition.leastRecent ? found.back() : found.front()).Get();
    CheckAndCopyValueFromCard(source, value.copyAttackFromCondition, value.copyCultureFromCondition,
                              value.copyDurabilityFromCondition, value.copyDamageFromConditionAttack, false, false);
  }
  // Overwrites the target's limit at each check, in time for the search that follows. Three
  // condition cards allow three targets, less those already tracked.
  if (target.maxCountEqualsConditionCount) target.maxCount = static_cast<int32_t>(found.size());
  return holds;
}

// Works on a local list and asks for no shuffle, which keeps this query from changing the ability
// or the replayable draws.
bool Ability::ConditionHolds(const AbilityTriggerer& triggerer) const {
  CardList found;
  return EvaluateCondition(triggerer, found, false);
}

void Ability::InvokeDoAbility(PendingAction* invoker, const CardList& targetCards, AbilityTrigger firedTrigger) {
  // Without targets nothing is marked as running, counted or switched, so an isToggle ability can
  // still fire later.
  if (targetCards.empty()) return;
  isRunning = true;
  // Blocks an isToggle ability in CheckSequence until InvokeUndoAbility clears the value again.
  sequence.toggleValue = true;
  if (Player* holder = owner(); holder && holder->GetComponent<ComputerPlayer>() && MatchTutorial::Running())
    MatchTutorial::Fire(TutorialTrigger::PRE_AI_ABILITY);
  if (Player* side = owner())
    MatchMetrics::Game(side->userID(), MatchMetrics::GAME_EVENT_AbilityActivated,
                         static_cast<int>(targetCards.size()), card(), this);
  if (GameEngine* engine = GameEngine::instance) {
    engine->stats.AddAbilityActivatedStat(owner(), card());
    ++engine->stats.activationsByKind[typeid(*this)];
  }
  DoAbility(invoker, targetCards, firedTrigger);
  // Queued after DoAbility has had its turn to queue steps on the same invoker, so the flag
  // outlasts them. Abilities waiting through the after rule depend on it. The Ref covers the case
  // that the ability is gone by the time the action runs.
  Ref<Ability> self(this);
  AnimationManager::AddAction(
      [self](PendingAction*) {
        if (self) self->isRunning = false;
      },
      invoker);
}

void Ability::InvokeUndoAbility(PendingAction* invoker, const CardList& targetCards, AbilityTrigger firedTrigger) {
  if (targetCards.empty()) return;
  // Cleared before the withdrawal, so the ability already counts as switched off while UndoAbility
  // runs.
  sequence.toggleValue = false;
  UndoAbility(invoker, targetCards, firedTrigger);
}

void Ability::QueueRefreshMarkers(PendingAction* invoker) {
  Ref<Ability> self(this);
  AnimationManager::AddAction(
      [self](PendingAction*) {
        if (!self) return;
        if (Card* own = self->card()) own->RefreshAbilityVisibility();
      },
      invoker);
}

// ---- Tracking and the round's reset ----

bool Ability::ClearTracking(bool rightBeforeFinalRound) {
  // oncePerBuy takes precedence over onceEver: its cards are kept from round to round and released
  // just before the final round. With onceEver alone they are kept at that reset too.
  bool keeps = sequence.oncePerBuy ? !rightBeforeFinalRound : sequence.onceEver;
  if (keeps) return false;
  trackedCardTargets = CardList();
  activeCardTargets = CardList();
  return true;
}

void Ability::ForgetWithdrawn(const CardList& withdrawn) {
  // Without onceEver a withdrawn card stays tracked unless the caller drops it, so it remains
  // excluded and counted until a reset.
  if (!sequence.onceEver) return;
  std::erase_if(trackedCardTargets, [&withdrawn](const Ref<Card>& tracked) { return Contains(withdrawn, tracked.Get()); });
}

void Ability::ResetTracking(bool rightBeforeFinalRound) {
  // The records are dropped only together with the lists. An ability that keeps its active cards
  // still needs the amounts for a later withdrawal.
  if (ClearTracking(rightBeforeFinalRound)) appliedBuffs.clear();  // no longer active: never taken back
  turnedOffThisRound = false;
  // Reset even when the tracked cards are kept, so the chance is rolled anew each round.
  checkedRandomChance = false;
  if (!IsAlive()) return;
  if (Card* own = card()) own->RefreshAbilityVisibility();
}

void Ability::RollRandomChance() {
  // A chance of 1.0 or more draws nothing from the generator, and a roll already made this round
  // is not repeated, whether it passed or failed.
  if (sequence.randomChance >= 1.0 || checkedRandomChance) return;
  checkedRandomChance = true;
  // With a chance of 0.25, a draw of 0.1 leaves the ability on and a draw of 0.6 turns it off for
  // the round.
  if (GameRandom::RangeDouble(0, 1, true) > sequence.randomChance) turnedOffThisRound = true;
}

// ---- Queries ----

bool Ability::IsComplete() const {
  // One affected card completes a oncePerRound ability, even when maxCount would allow more.
  if (sequence.oncePerRound && !trackedCardTargets.empty()) return true;
  // Neither case has a fixed total to reach: the first has no limit, and in the second maxCount is
  // rewritten by each condition check.
  if (target.maxCount == AbilityTarget::NO_LIMIT || target.maxCountEqualsConditionCount) return false;
  return static_cast<int>(trackedCardTargets.size()) >= target.maxCount;
}

bool Ability::CheckSequence() const {
  const Card* own = card();
  const GameEngine* engine = GameEngine::instance;
  if (!own) return false;
  // Without an engine the rules below see turn 0, no drafting turn and a city that is not full.
  int turnsTaken = engine ? engine->turnsTaken : 0;
  bool drafting = engine && engine->IsDraftingTurn();
  bool cityFull = engine && engine->cityFull;
  // A card still lying in a draw pool passes, so its whenBought ability is not reported as spent
  // before it is bought.
  if (sequence.whenBought && turnsTaken != own->turnBought && !own->drawPool()) return false;
  if (sequence.oncePerRound && !trackedCardTargets.empty()) return false;
  if (sequence.isToggle && sequence.toggleValue) return false;
  if (turnedOffThisRound) return false;
  if (sequence.onlyDraftingTurns && !drafting) return false;
  if (sequence.onlyNonDraftingTurns && drafting) return false;
  if (sequence.notWhenCityFull && cityFull) return false;
  if (sequence.onlyWhenCityFull && !cityFull) return false;
  // Among the card's exclusive abilities with the same key, the first to complete shuts out the
  // others. One that has fired but is not yet complete does not block.
  if (sequence.exclusive) {
    for (const Ref<Ability>& other : own->abilities)
      if (other && other.Get() != this && other->sequence.exclusive &&
          other->sequence.exclusiveKey == sequence.exclusiveKey && other->IsComplete())
        return false;
  }
  if (sequence.after > 0) {
    int done = 0;
    for (const Ref<Ability>& earlier : own->abilities) {
      // Only abilities listed before this one count, and their steps must have finished. With
      // after at 2 and two complete predecessors, one of them still running, done is 1 and this
      // ability waits.
      if (earlier.Get() == this) break;
      if (earlier && earlier->IsComplete() && !earlier->isRunning) ++done;
    }
    if (done < sequence.after) return false;
  }
  // For an ability with a saved value, the value on the card gives the final answer once all the
  // rules above have passed.
  if (sequence.hasSavedValue) return own->savedAbilityValue != 0;
  const Player* player = owner();
  return !(player && player->noRuins && dynamic_cast<const DestroyCard*>(this));
}

bool Ability::CanStillTriggerThisRound() const {
  // Judges timing and limits alone; whether the condition holds or a target exists is not asked.
  if (IsComplete() || !CheckSequence()) return false;
  const GameEngine* engine = GameEngine::instance;
  if (!engine || engine->afterEndPhase) return true;
  int phase = engine->phaseDisplay ? engine->phaseDisplay->currentPhase : -1;
  // The comparisons rely on the phase constants rising in the order the phases are played, so a
  // new phase has to be placed with that in mind.
  switch (trigger) {
    case AbilityTrigger::CONQUER: return phase <= PhaseDisplay::CONQUER;
    case AbilityTrigger::POST_COMBAT:
    case AbilityTrigger::PRE_SACRIFICE: return phase <= PhaseDisplay::WAR;
    // The war phase begins before the pre-combat step is over, so the phase alone doesn't settle
    // this one; afterPreCombat marks the end of its chance.
    case AbilityTrigger::PRE_COMBAT: return !(phase >= PhaseDisplay::WAR && engine->afterPreCombat);
    case AbilityTrigger::PRE_SCORING: return phase <= PhaseDisplay::SCORE;
    default: return true;
  }
}

// ---- Target search ----

void Ability::FindTargets(const Ability& ability, const AbilityTarget& target, CardList& targetCards,
                          const CardList& excludeTargetCards, const AbilityTriggerer& triggerer, bool findAll,
                          bool replayable) {
  std::vector<Card*> found;
  SearchTargets(ability, target, found, excludeTargetCards, triggerer, findAll, replayable);
  // Replaces whatever the list held. Execute can pass a member list without old targets mixing
  // with new ones.
  targetCards.assign(found.begin(), found.end());
}

std::vector<Card*> Ability::Candidates(const Ability& ability, const AbilityTarget& target,
                                       const AbilityTriggerer& triggerer) {
  Player* own = ability.owner();
  Player* other = ability.opponent();
  // Each test rules out the opposite side, so a side value that is neither ALLIES nor ENEMIES lets
  // in both.
  bool allies = target.side != AbilityTargetSide::ENEMIES;
  bool enemies = target.side != AbilityTargetSide::ALLIES;

  std::vector<Card*> candidates;
  Card* self = ability.card();
  if (target.type == AbilityTargetType::SELF && !target.fromTriggeringCard && !target.fromDrafted) {
    // Only the own card can be taken, wherever it lies in its district: no list and no order to draw.
    if (allies && own && own->district && self->gameObject().parent() == &own->district->gameObject())
      candidates.push_back(self);
  } else if (target.fromTriggeringCard) {
    Card* triggeringCard = triggerer.triggeringCard.Get();
    if (triggeringCard) {
      bool ours = triggeringCard->GetCurrentPlayer() == own;
      if ((ours && allies) || (!ours && enemies)) candidates.push_back(triggeringCard);
    }
  } else {
    // Own cards come before the opponent's. Where the order is neither reversed nor shuffled, a
    // tie in BestCandidate therefore goes to the own side.
    auto add = target.fromDrafted ? AddPoolCards : AddDistrictCards;
    if (allies) add(candidates, own);
    if (enemies) add(candidates, other);
  }
  return candidates;
}

void Ability::SearchTargets(const Ability& ability, const AbilityTarget& target, std::vector<Card*>& targetCards,
                            const CardList& excludeTargetCards, const AbilityTriggerer& triggerer, bool findAll,
                            bool replayable) {
  std::vector<Card*> candidates = Candidates(ability, target, triggerer);
  // Both recency flags give a fixed order, with mostRecent winning if both are set. Otherwise the
  // shuffle decides which cards a limited search reaches first. A single candidate is not shuffled
  // and costs no draw.
  if (target.mostRecent)
    std::reverse(candidates.begin(), candidates.end());
  else if (!target.leastRecent && replayable && candidates.size() > 1)
    GameEngine::Shuffle(candidates, true);

  const int excluded = static_cast<int>(excludeTargetCards.size());
  // Chosen after the shuffle, so equal cards are separated by the shuffled order. Tracked cards
  // are excluded, so a later firing moves on to the next best one.
  Card* best = JudgesStat(target.type) && (target.highest || target.lowest)
                   ? BestCandidate(ability, target, candidates, excludeTargetCards)
                   : nullptr;
  // Counts this search alone. maxCount is compared with found plus the excluded cards,
  // maxEachTrigger with found only: at limits of 3 and 1 with one card tracked, the search stops
  // after one card although the total is just 2.
  int found = 0;
  for (Card* card : candidates) {
    if (card->destroyed) continue;
    // A condition that counts its cards stops at its own max too ("max=-1" counts every one).
    if (!findAll && ((target.maxCount != AbilityTarget::NO_LIMIT && found + excluded >= target.maxCount) ||
                     (target.maxEachTrigger != AbilityTarget::NO_LIMIT && found >= target.maxEachTrigger)))
      break;
    if (!CheckTargetChecks(ability, target, card, excludeTargetCards)) continue;
    if (!Takes(ability, target, card, best)) continue;
    targetCards.push_back(card);
    ++found;
  }
}

bool Ability::CheckTargetChecks(const Ability& ability, const AbilityTarget& target, Card* card,
                                const CardList& excludeTargetCards) {
  if (Contains(excludeTargetCards, card)) return false;
  bool knockedOut = card->discardedPreResolution;
  // Knocked-out cards are refused by default, admitted beside the others by includeDiscarded, and
  // required by onlyDiscarded.
  if (target.onlyDiscarded ? !knockedOut : (knockedOut && !target.includeDiscarded)) return false;
  if (card->discardPending && dynamic_cast<const UndiscardCard*>(&ability)) return false;
  if (target.excludeSelf && card == ability.card()) return false;
  if (target.whenBought && (!GameEngine::instance || card->turnBought != GameEngine::instance->turnsTaken)) return false;
  if (target.excludeNoAbilities && card->abilities.empty()) return false;
  if (target.excludeBlocked && card->abilitiesBlockedForRound) return false;
  if (target.excludeNoMoreAbilitiesThisRound && card->AbilitiesAreDoneThisRound(true)) return false;
  if (target.damaged && card->damage <= 0) return false;
  if (target.cultured && card->GetCurrentCulture() <= 0) return false;
  if (target.attacker && card->GetCurrentAttack(false) <= 0) return false;
  if (target.unshielded && card->shieldedStat) return false;
  if (target.shielded && !card->shieldedStat) return false;
  // Uses the cards recorded by the last ConditionExists, so in the cycle the condition must be
  // evaluated before the targets.
  if (target.excludeConditionCards && Contains(ability.currentConditionCards, card)) return false;
  if (target.excludeUndraftable && card->undraftable) return false;
  // Keeps a replacement from picking a card that already has the cardID it would be replaced with.
  if (card->cardID == ability.value.custom && dynamic_cast<const ReplaceCard*>(&ability)) return false;
  if (ability.value.damage > 0 && !ability.sequence.switchTargetAndSelf && card->GetCurrentDurability(false) == 0 &&
      dynamic_cast<const GiveBuff*>(&ability))
    return false;
  // One ability with the wanted trigger is enough, and a card without abilities is refused.
  if (target.abilityTrigger != AbilityTrigger::NONE &&
      std::none_of(card->abilities.begin(), card->abilities.end(), [&](const Ref<Ability>& other) {
        return other && other->trigger == target.abilityTrigger;
      }))
    return false;
  return true;
}

}  // namespace korvath
