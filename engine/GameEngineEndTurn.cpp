/*
 * Chains the end of a turn under one invoker: scoring, the round's log, then either a pause and
 * EndGame or the RESTORE phase and the next StartRound. The steps that depend on the outcome test
 * gameOver when they run, because HandleScoring sets it in a queued step. Tutorial flags can cut
 * the work short after scoring and, inside Restore, before the ruin steps.
 */
#include "abilities/AbilityTrigger.h"
#include "cards/District.h"
#include "cards/Player.h"
#include "engine/AnimationManager.h"
#include "engine/GameEngine.h"
#include "engine/MatchTutorial.h"
#include "presentation/FocusManager.h"
#include "presentation/PhaseDisplay.h"

namespace korvath {
namespace {


void ClearCardFocus(PendingAction* invoker) {
  if (FocusManager::instance) FocusManager::instance->ClearCardFocus(invoker);
}

// One side with noRuins is enough to spare both, since Restore then skips TurnCardsToRuins for
// either player.
bool EitherHasNoRuins(const GameEngine& engine) {
  for (Player* player : engine.orderedPlayers())
    if (player->noRuins) return true;
  return false;
}

// RESTORE: the end-of-turn abilities, then one knocked-out card of each district turns to ruins.
void Restore(GameEngine& engine, PendingAction* invoker) {
  using AM = AnimationManager;
  AM::AddPause(AM::PHASE_PAUSE_DELAY(), invoker);
  AM::AddAction([&engine](PendingAction* node) { engine.ChangePhase(node, PhaseDisplay::RESTORE); }, invoker);
  AM::AddAction(
      [&engine](PendingAction* node) {
        engine.TriggerAllCardAbilities(node, AbilityTrigger::END_OF_TURN, nullptr, nullptr);
      },
      invoker);
  AM::AddAction(ClearCardFocus, invoker);
  AM::AddAction([](PendingAction*) { MatchTutorial::Fire(TutorialTrigger::PRE_RUINATION); }, invoker);
  // Leaves out just the ruin steps: EndTurn's next step still starts the round.
  if (MatchTutorial::Flag(TutorialFlag::HIDE_WAR)) return;
  AM::AddAction(
      [&engine](PendingAction* node) {
        engine.SetStatusMessage(node, EitherHasNoRuins(engine) ? "No card can be ruined!"
                                                               : "One knocked out card is ruined");
      },
      invoker);
  AM::AddAction(
      [&engine](PendingAction* node) {
        // Asked as the step runs, so it sees noRuins as the END_OF_TURN abilities left it.
        if (EitherHasNoRuins(engine)) return;
        for (Player* player : engine.orderedPlayers())
          if (player->district) player->district->TurnCardsToRuins(node);
      },
      invoker);
  AM::AddAction(ClearCardFocus, invoker);
  AM::AddAction([](PendingAction* node) { AM::AddPause(AM::PHASE_PAUSE_DELAY(), node); }, invoker);
}

}  // namespace

void GameEngine::EndTurn(PendingAction* invoker) {
  using AM = AnimationManager;
  SuspendInput();
  // Read before scoring is queued, so a change of the flag during scoring or at POST_SCORING does
  // not alter this chain.
  bool endAfterScoring = MatchTutorial::Flag(TutorialFlag::END_AFTER_SCORING);
  AM::AddAction([this](PendingAction* node) { HandleScoring(node); }, invoker);
  AM::AddAction([](PendingAction*) { MatchTutorial::Fire(TutorialTrigger::POST_SCORING); }, invoker);
  if (endAfterScoring) return;  // the tutorial script takes over, input stays suspended
  AM::AddAction(
      [this](PendingAction*) {
        if (!gameOver) LogEndOfRound();  // a finished match logs it after the reward display
      },
      invoker);
  AM::AddAction(
      [this](PendingAction* node) {
        // Must be tested inside the step: while the chain is being built, gameOver does not yet
        // tell whether this turn ends the match.
        if (gameOver)
          AM::AddPause(2 * AM::PHASE_PAUSE_DELAY(), node);
        else
          Restore(*this, node);
      },
      invoker);
  AM::AddAction(
      [this](PendingAction* node) {
        if (gameOver)
          EndGame();
        else
          StartRound(node, false, false);
      },
      invoker);
}

}  // namespace korvath
