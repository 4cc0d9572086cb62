#include "abilities/Ability.h"

#include "cards/Card.h"
#include "engine/GameEngine.h"
#include "presentation/PhaseDisplay.h"

namespace korvath {

Card* Ability::card() const { return GetComponent<Card>(); }

void Ability::ResetTracking(bool /*rightBeforeFinalRound*/) {
  if (!IsAlive()) return;
  if (Card* own = card()) own->RefreshAbilityVisibility();
}

bool Ability::CanStillTriggerThisRound() {
  if (IsComplete() || !CheckSequence()) return false;
  GameEngine* engine = GameEngine::instance;
  if (!engine || engine->afterEndPhase) return true;
  int phase = engine->phaseDisplay ? engine->phaseDisplay->currentPhase : -1;
  switch (trigger) {
    case AbilityTrigger::CONQUER: return phase <= PhaseDisplay::CONQUER;
    case AbilityTrigger::POST_COMBAT:
    case AbilityTrigger::PRE_SACRIFICE: return phase <= PhaseDisplay::WAR;
    case AbilityTrigger::PRE_COMBAT: return !(phase >= PhaseDisplay::WAR && engine->afterPreCombat);
    case AbilityTrigger::PRE_SCORING: return phase <= PhaseDisplay::SCORE;
    default: return true;
  }
}

}  // namespace korvath
