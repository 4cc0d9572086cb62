// Rounds and phases: the start of a round, its rules record and the phase banner.
#include <functional>
#include <string>

#include "cards/Card.h"
#include "cards/Player.h"
#include "cards/ResourcePool.h"
#include "cards/Stat.h"
#include "engine/AnimationManager.h"
#include "engine/DrawPool.h"
#include "engine/GameEngine.h"
#include "engine/MatchEmotes.h"
#include "engine/MatchMetrics.h"
#include "engine/MatchTutorial.h"
#include "presentation/FloatingText.h"
#include "presentation/FlyingIconManager.h"
#include "presentation/FocusManager.h"
#include "presentation/PhaseDisplay.h"

namespace korvath {
namespace {

using Flag = TutorialFlag;


void ClearCardFocus(PendingAction* invoker) {
  if (FocusManager::instance) FocusManager::instance->ClearCardFocus(invoker);
}

// Adds a step whose children, one per player, run side by side.
void ForEachPlayerSideBySide(PendingAction* invoker, std::function<void(Player&, PendingAction*)> step) {
  // The last argument makes the children of this step run in parallel. The players are read when
  // the step runs, and each child holds its player by Ref, so a player that is gone by then is
  // skipped.
  AnimationManager::AddAction(
      [step](PendingAction* node) {
        for (Player* player : GameEngine::instance->orderedPlayers()) {
          Ref<Player> side(player);
          AnimationManager::AddAction(
              [side, step](PendingAction* child) {
                if (side) step(*side, child);
              },
              node);
        }
      },
      invoker, true);
}

// The round's income flies from the income widget to the gold, which grows when it lands.
void PayIncome(Player& player, PendingAction* invoker) {
  // A player without a resource pool counts as income 0: no icon flies, but the metric below is
  // still logged, with 0.
  int income = player.resourcePool ? player.resourcePool->GetIncome() : 0;
  if (income != 0 && player.gold) {
    Stat* incomeStat = player.resourcePool->GetIncomeStat();
    Vec2 start = incomeStat ? incomeStat->gameObject().position() : player.resourcePool->gameObject().position();
    FloatingText::Show(start, "Income!", ColorEnum::Gold);
    Stat* icon = Stat::AddStat(nullptr, income, "GOLD", std::nullopt, "", StatSize::SIZE_FLYING);
    FlyingIconManager::FlyIcon(invoker, icon, start, player.gold->gameObject().position(), 0,
                               AnimationManager::MOVE_DURATION(), nullptr);
    Ref<Player> side(&player);
    // The amount is captured by value, so what is added equals what the icon showed even if the
    // pool's income changes during the flight. The draw pool is refreshed after the gold has been
    // added.
    AnimationManager::AddAction(
        [side, income](PendingAction* node) {
          if (!side) return;
          side->gold->Add(node, income);
          if (side->currentDrawPool) side->currentDrawPool->RefreshUI();
        },
        invoker);
  }
  MatchMetrics::Game(player.userID(), MatchMetrics::GAME_EVENT_GoldFromIncome, income);
}

}  // namespace

// Queues a whole round under invoker: code outside the lambdas runs during this call, the lambdas
// when their turn comes. With initialStart there is nothing to restore, so it goes straight to the
// BUILD phase. noPause matters for that branch alone, where it drops the pauses, the mask change
// and the face animation. Input is accepted again in the last step, so each early return leaves it
// suspended.
void GameEngine::StartRound(PendingAction* invoker, bool initialStart, bool noPause) {
  // LogEndOfRound subtracts this from a timestamp taken with the same server offset, so both ends
  // of the duration are on one clock.
  _roundStartTime = UnixTimestamp(true);
  // Lets MakeCityDraws choose again; until this is cleared, repeated calls there do nothing.
  _cityDrawsMade = false;
  SuspendInput();
  // Read now, so that a flag changed later does not alter this chain.
  const bool hideWar = MatchTutorial::Flag(Flag::HIDE_WAR);
  const bool endAfterRestoration = MatchTutorial::Flag(Flag::END_AFTER_RESTORATION);
  const bool endAfterRefill = MatchTutorial::Flag(Flag::END_AFTER_REFILL_DISTRICT);

  // Has to come before SetupRound, which looks at cityFull to pick the last round. If totalTurns
  // is 12, the round that starts with turnsTaken at 12 is played with cityFull set, and
  // HandleScoring then ends the match.
  AnimationManager::AddAction(
      [this](PendingAction*) {
        if (turnsTaken >= totalTurns) cityFull = true;
      },
      invoker);
  AnimationManager::AddAction([this, initialStart](PendingAction*) { SetupRound(initialStart); }, invoker);

  if (initialStart) {
    if (!noPause) {
      AnimationManager::AddPauseStep(AnimationManager::PHASE_PAUSE_DELAY, invoker);
      AnimationManager::AddAction([this](PendingAction*) { ShowOrHideDrawAreaMask(false, false); }, invoker);
      ForEachPlayerSideBySide(invoker,
                              [](Player& player, PendingAction* node) { player.AnimateFaceLargeToSmall(node); });
      AnimationManager::AddPauseStep(AnimationManager::PHASE_PAUSE_DELAY, invoker);
    }
    AnimationManager::AddAction([this](PendingAction* node) { SetStatusMessage(node, "Round 1"); }, invoker);
    AnimationManager::AddAction([this](PendingAction* node) { ChangePhase(node, PhaseDisplay::BUILD); }, invoker);
    AnimationManager::AddAction([this](PendingAction* node) { RefillDrawPool(node); }, invoker);
  } else {
    AnimationManager::AddAction([](PendingAction*) { MatchTutorial::Fire(TutorialTrigger::PRE_RESTORATION); }, invoker);
    // The flag hides the message alone; the cards are still restored by the next step.
    if (!hideWar)
      AnimationManager::AddAction(
          [this](PendingAction* node) {
            SetStatusMessage(node, "Other knocked out cards are restored with 1 less .d .");
          },
          invoker);
    ForEachPlayerSideBySide(invoker, [](Player& player, PendingAction* node) { player.UndiscardAllCards(node); });
    AnimationManager::AddAction([](PendingAction*) { MatchTutorial::Fire(TutorialTrigger::POST_RESTORATION); }, invoker);
    if (endAfterRestoration) return;  // the tutorial script goes on; input stays suspended
    AnimationManager::AddAction([this](PendingAction* node) { SetStatusMessage(node, "Temporary effects end"); },
                                 invoker);
    ForEachPlayerSideBySide(invoker, [](Player& player, PendingAction* node) { player.RestoreAllCards(node); });
    // afterEndPhase stays set from here until the BUILD phase. The visibility refresh must follow
    // each change of it: here directly, later through ChangePhase.
    AnimationManager::AddAction(
        [this](PendingAction* node) {
          afterEndPhase = true;
          RefreshCardAbilityVisibility();
          AnimationManager::AddPause(AnimationManager::PHASE_PAUSE_DELAY(), node);
        },
        invoker);
    ForEachPlayerSideBySide(invoker,
                            [](Player& player, PendingAction* node) { player.DiscardDistrictAndShowCity(node); });
    // Both sides draw here, in one order on every device, whichever side's animations end first;
    // then each side's cards move in as its own step, side by side.
    AnimationManager::AddAction(
        [this](PendingAction* node) {
          // The empty step is a parent for whatever DrawFromCity queues. As the enclosing step is
          // parallel, the two parents overlap, while the calls themselves are made one after the
          // other.
          for (Player* player : orderedPlayers())
            player->DrawFromCity(AnimationManager::AddAction([](PendingAction*) {}, node));
        },
        invoker, true);
    ForEachPlayerSideBySide(invoker, [](Player& player, PendingAction* node) { player.HideCityAfterDraw(node); });
    // Stops before the EACH_PLACE abilities, the income and the new draw pool; input stays
    // suspended here too.
    if (endAfterRefill) return;
    AnimationManager::AddAction(
        [this](PendingAction* node) {
          // The cards are listed once, when this step runs, and each gets a step of its own, so
          // their abilities follow one another. An earlier card's ability may take time, hence the
          // Ref and the test before use.
          for (Card* card : GetAllDistrictCards(true)) {
            Ref<Card> placed(card);
            AnimationManager::AddAction(
                [this, placed](PendingAction* step) {
                  if (placed) TriggerAllCardAbilities(step, AbilityTrigger::EACH_PLACE, placed.Get(), nullptr);
                },
                node);
          }
        },
        invoker);
    AnimationManager::AddAction([](PendingAction* node) { ClearCardFocus(node); }, invoker);
    ForEachPlayerSideBySide(invoker, PayIncome);
    // The flag is cleared first because ChangePhase ends by refreshing the ability visibility.
    AnimationManager::AddAction(
        [this](PendingAction* node) {
          afterEndPhase = false;
          ChangePhase(node, PhaseDisplay::BUILD);
        },
        invoker);
    AnimationManager::AddAction([this](PendingAction* node) { RefillDrawPool(node); }, invoker);
    AnimationManager::AddAction(
        [this](PendingAction*) {
          for (Player* player : orderedPlayers()) player->ResetSelection();
        },
        invoker);
  }

  // Both branches end here. The gold is logged after PayIncome's steps, so in later rounds it
  // includes the income. The state must be STATE_PLACING before StartTimer, which picks the turn's
  // length by state, and leftover inputs are cleared before new ones are accepted.
  AnimationManager::AddAction(
      [this](PendingAction*) {
        for (Player* player : orderedPlayers())
          MatchMetrics::Game(player->userID(), MatchMetrics::GAME_EVENT_InitialGold,
                               player->gold ? player->gold->amount() : 0);
        ClearPendingInputs();
        state = StateEnum::STATE_PLACING;
        StartTimer();
        AcceptInput();
        RefreshUI();
        MatchTutorial::Fire(TutorialTrigger::READY_TO_DRAFT);
        // Fires in addition to READY_TO_DRAFT and after it.
        if (cityFull) MatchTutorial::Fire(TutorialTrigger::READY_TO_FINAL_DRAFT);
        AskComputerToDraft();
        if (currentRound == 0) MatchEmotes::AskComputer(EmoteEvent::START_GAME);
      },
      invoker);
}

// Makes the random city choices of both sides together, at most once a round, going through the
// players in orderedPlayers order. A normal round stores the chosen cards in cityDraw; the final
// round stores an order for the whole pile instead.
void GameEngine::MakeCityDraws(bool finalRound) {
  if (_cityDrawsMade) return;
  _cityDrawsMade = true;
  for (Player* player : orderedPlayers()) {
    if (!finalRound) {
      player->cityDraw = player->ChooseCityCards();
      continue;
    }
    // The pile's order is drawn now and applied when the side's pile is made.
    std::vector<int>& order = player->cityDeckOrder;
    // Builds a permutation of indices: three discards give 0, 1, 2, which the shuffle may turn
    // into 2, 0, 1. The size is that of cityDiscards now, so the pile must not change before the
    // order is applied. No discards give an empty order.
    order.resize(player->cityDiscards.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    Shuffle(order, true);
  }
}

// Assigning a fresh Round before Setup keeps the previous round's rule factors from leaking into
// this one. currentRound counts from 0.
void GameEngine::SetupRound(bool initialStart) {
  stats.ClearAbilityActivatedTracking();
  currentRound = initialStart ? 0 : currentRound + 1;
  round = Round();
  // Both conditions are needed for the last round: with maxCardsPerDistrict at 5, turnsTaken at 6
  // and cityFull still false, the type is NONE.
  round.Setup(turnsTaken >= maxCardsPerDistrict && cityFull ? RoundType::LAST_ROUND : RoundType::NONE);
}

// Works without a phase display too; the ability visibility is refreshed either way.
void GameEngine::ChangePhase(PendingAction* invoker, int phase) {
  if (phaseDisplay) phaseDisplay->ShowPhase(invoker, phase);
  RefreshCardAbilityVisibility();
}

// Starts the end of the turn on a root action of its own instead of hanging it under one that is
// already running.
void GameEngine::HandleNewTurn() { EndTurn(AnimationManager::GetNewRootAction()); }

}  // namespace korvath
