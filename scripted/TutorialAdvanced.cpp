/*
 * Scripts an offline lesson in two halves: a staged conquest of three cities, then a drafted round
 * in which card abilities count, followed through to the refill of the city. Setup queues the
 * steps, each waiting for a game event or for the step before it, and gives some of them a key.
 * When such a step plays, RuntimeStepSetup turns its key into changes to the engine and the flags,
 * so the key strings in the two methods have to match. The "reset" hook joins the halves by
 * starting the drafted round itself.
 */
#include "scripted/TutorialAdvanced.h"

#include "engine/AnimationManager.h"
#include "engine/GameEngine.h"
#include "scripted/TutorialHooks.h"

namespace korvath {
namespace {

using T = TutorialTrigger;
using E = TutorialFocusTargetEnum;
using L = TutorialLocationEnum;
using Flag = Tutorial::TutorialFlag;

}  // namespace

// Holds what is the same in each run. Begin puts the constructor's flags back before it calls
// Setup, so a flag that a hook switches belongs in Setup, not here. Six cards per district match
// the six pick steps that Setup adds.
TutorialAdvanced::TutorialAdvanced() {
  id = "advanced";
  name = "Basics II";
  stepNumberOffsetForMetrics = 17000;
  flags[Flag::SIX_CARDS_PER_DISTRICT] = true;
}

void TutorialAdvanced::Setup() {
  // END_AFTER_CONQUESTS is meant for the staged first half and is cleared by the "ability" hook;
  // END_AFTER_REFILL_DISTRICT stays set, as the lesson's last game phase is the refill.
  for (Flag flag : {Flag::HIDE_ECONOMY, Flag::HIDE_WAR, Flag::HIDE_SKILLS, Flag::END_AFTER_CONQUESTS,
                    Flag::END_AFTER_REFILL_DISTRICT, Flag::NO_START_ROUND})
    flags[flag] = true;
  // Adds a turn on which the player buys a card: input and animation stay free, and the step is
  // done when a card is drafted. ArrowAllDrawCards is given no step, so it has to follow the one
  // just added.
  auto pick = [this](const std::string& text, T trigger, const char* computerTakes) {
    TutorialStep& step = AddTutorialStep("Abilities", text, trigger, false, false);
    step.doneTrigger = T::ANY_CARD_DRAFTED;
    step.aiCardChoice = computerTakes;
    ArrowAllDrawCards();
  };
  // Setup can run again on the same object, so the location is set before the first step rather
  // than left at what the last run ended on.
  _settingUpLocation = L::DISTRICT_2_RIGHT;
  AddTutorialStep("Conquests", "Every round, 3 cities can be conquered by your attack cards.", T::PRE_FIRST_ROUND, true,
                  true)
      .runtimeStepPostSetupKey = "setup";
  AddTutorialStep("Conquests", "The biggest city comes first.", T::PRE_CONQUEST_ANIMATION, true, true);
  // Still about the first city, so it follows the step above. Another PRE_CONQUEST_ANIMATION here
  // would wait for the second city.
  AddTutorialStep("Conquests", "You have more attackers, so your strongest one takes it.", T::AFTER_PREVIOUS, true, true)
      .AddFocusTarget(E::CONQUEST_ATTACKS, 0);
  AddTutorialStep("Conquests", "Equal numbers of attackers: the strongest attacker  .a4.  decides.",
                  T::PRE_CONQUEST_ANIMATION, true, true)
      .AddFocusTarget(E::CONQUEST_ATTACKS, 0);
  AddTutorialStep("Conquests", "More attackers beat stronger ones: your opponent takes the last city.",
                  T::PRE_CONQUEST_ANIMATION, true, true)
      .AddFocusTarget(E::CONQUEST_ATTACKS, 1);
  _settingUpLocation = L::DISTRICT_1_RIGHT;
  AddTutorialStep("Abilities", "Now a round where the cards' abilities count.", T::POST_CONQUESTS, true, true)
      .runtimeStepPostSetupKey = "reset";
  // Dealt on the step before the one that waits for READY_TO_DRAFT, so the cards are known when
  // the draft opens.
  AddDraftCardsToLastStep({"phalanx", "raiders", "arena", "weaponsmith", "angrymob", "spearmen", "phalanx", "weaponsmith"});
  TutorialStep& abilities = AddTutorialStep("Abilities", "Most cards have an ability.", T::READY_TO_DRAFT, true, true);
  for (Direction direction : {Direction::UP, Direction::DOWN, Direction::LEFT, Direction::RIGHT})
    abilities.AddFocusTarget(E::ABILITIES, 0, direction);
  TutorialStep& type = AddTutorialStep("Type", "Every card has a Type, such as Infantry  .wI.  .", T::AFTER_PREVIOUS,
                                       true, true);
  for (Direction direction : {Direction::UP, Direction::DOWN, Direction::LEFT, Direction::RIGHT})
    type.AddFocusTarget(E::TYPE, 0, direction);
  AddTutorialStep("Abilities", "The Weaponsmith gives  .a3.  to a friendly Infantry  .wI.  or Mounted  .wM.  card.",
                  T::AFTER_PREVIOUS, true, true)
      .AddFocusTarget(E::ABILITIES, 0, Direction::DOWN);
  AddTutorialStep("Order", "Abilities fire card by card, in the order the cards stand in your city.", T::AFTER_PREVIOUS,
                  true, true);
  // The explaining steps above have already used this turn's READY_TO_DRAFT, so this pick follows
  // them directly. The next pick opens a new turn and waits for the trigger again.
  pick("Buy a card that helps your abilities.", T::AFTER_PREVIOUS, "angrymob");
  pick("Buy another card.", T::READY_TO_DRAFT, "arena");
  _settingUpLocation = L::DISTRICT_2_RIGHT;
  TutorialStep& opponent =
      AddTutorialStep("Abilities", "Your opponent's card just used its ability.{ability}", T::PRE_AI_ABILITY, true, true);
  opponent.AddFocusTarget(E::ABILITIES, 1, Direction::NONE, 1);
  // The hook receives the step itself, because the {ability} mark in its text depends on what the
  // opponent's card did in this game.
  opponent.runtimeStepSetupKey = "ability";
  pick("Keep building.", T::READY_TO_DRAFT, "holyknights");
  pick("Three more cards.", T::READY_TO_DRAFT, "joust");
  pick("Two more cards.", T::READY_TO_DRAFT, "gamblinghall");
  pick("The last card.", T::READY_TO_DRAFT, "counterfeiter");
  _settingUpLocation = L::DRAWPOOL_MIDDLE;
  AddTutorialStep("End of Round", "The round is over.  A game lasts 4 rounds.", T::PRE_RESTORATION, true, true);
  AddTutorialStep("City Cards", "Everything you bought stays in your city.", T::POST_DISCARD_DISTRICT, true, true);
  AddTutorialStep("City Cards", "Rounds 2 and 3 start with 4 of your city cards, chosen at random.",
                  T::PRE_REFILL_DISTRICT, true, true);
  AddTutorialStep("Final Round", "In the Final Round you choose any 8 of your cards.", T::POST_REFILL_DISTRICT, true,
                  true);
  AddTutorialStep("Rules", "The rules sheet tells it all again.  Close it when you are done.", T::AFTER_PREVIOUS, true,
                  true);
  // Has no text and serves to run its hook. The next step waits for RULES_CLOSED, which holds the
  // closing texts back while the sheet is open.
  AddTutorialStep("", "", T::AFTER_PREVIOUS, false, false).runtimeStepPostSetupKey = "showRules";
  AddTutorialStep("Rules", "The rules are in the match menu whenever you need them.", T::RULES_CLOSED, true, true);
  AddTutorialStep("Continue", "That covers the basics.", T::AFTER_PREVIOUS, true, true);
  AddTutorialStep("Continue", "Play the War tutorial next.", T::AFTER_PREVIOUS, true, true);
  AddTutorialStep("", "", T::AFTER_PREVIOUS, true, true).runtimeStepPostSetupKey = "exitGame";
}

void TutorialAdvanced::RuntimeStepSetup(TutorialStep& step, const std::string& key, TutorialScreen& screen) {
  GameEngine* engine = GameEngine::instance;
  if (!engine) return;
  if (key == "setup") {
    TutorialHooks::SetRivals(1, 3);
    TutorialHooks::ShowResourcePools(false);
    TutorialHooks::StageThreeCityConquest();
  } else if (key == "reset") {
    TutorialHooks::ResetPlayers();
    // Abilities are switched on and the counters put back before StartRound, so that the round
    // begins with them in place.
    flags[Flag::HIDE_SKILLS] = false;
    engine->currentRound = -1;
    engine->turnsTaken = 0;
    engine->ShowDrawPool();
    engine->StartRound(AnimationManager::GetNewRootAction(), true, false);
  } else if (key == "ability") {
    // The steps from PRE_RESTORATION on come after the conquests, so the round must no longer end
    // there.
    flags[Flag::END_AFTER_CONQUESTS] = false;
    TutorialHooks::ExplainOpponentAbility(step);
  } else if (key == "showRules") {
    TutorialHooks::ShowRules(screen);
  } else if (key == "exitGame") {
    engine->LeaveGame();
  }
}

}  // namespace korvath
