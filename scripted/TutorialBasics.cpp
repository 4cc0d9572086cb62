/*
 * Plays one simplified round as a lesson: six purchases with the computer's picks scripted, one
 * conquest, then scoring and a verdict. Setup lays the whole round out in advance as a queue of
 * steps, with the cards to deal and the computer's choices attached to them. While the queue
 * plays, the keys on some steps lead back to RuntimeStepSetup, which prepares the board, shows the
 * gold, fills in the result and finally leaves the game. Steps follow the order of the game's
 * phases, and moving one past its trigger's phase would stall the queue.
 */
#include "scripted/TutorialBasics.h"

#include "engine/GameEngine.h"
#include "scripted/TutorialHooks.h"

namespace korvath {
namespace {

using T = TutorialTrigger;
using E = TutorialFocusTargetEnum;
using Flag = Tutorial::TutorialFlag;

}  // namespace

TutorialBasics::TutorialBasics() {
  id = "basics";
  name = "Basics I";
  stepNumberOffsetForMetrics = 18000;
  flags[Flag::SIX_CARDS_PER_DISTRICT] = true;
}

void TutorialBasics::Setup() {
  for (Flag flag : {Flag::HIDE_ECONOMY, Flag::HIDE_WAR, Flag::HIDE_SKILLS, Flag::END_AFTER_SCORING, Flag::NO_START_ROUND})
    flags[flag] = true;
  // The last argument names the card the computer takes on the same turn, so it has to be among
  // the cards dealt for that turn.
  auto pick = [this](const std::string& title, const std::string& text, T trigger, const char* computerTakes) {
    TutorialStep& step = AddTutorialStep(title, text, trigger, false, false);
    step.doneTrigger = T::ANY_CARD_DRAFTED;
    step.aiCardChoice = computerTakes;
    ArrowAllDrawCards();
  };
  _settingUpLocation = TutorialLocationEnum::MIDDLE_CENTER;
  // The board is prepared in two parts: "presetup" with this first text, and "setup" once the
  // overview is done and the simple round is announced.
  AddTutorialStep("Overview", "Korvath is a strategy game for two rulers that takes about 15 minutes.",
                  T::PRE_FIRST_ROUND, true, true)
      .runtimeStepPostSetupKey = "presetup";
  AddTutorialStep("Overview", "You build an ancient city, card by card.", T::AFTER_PREVIOUS, true, true);
  _settingUpLocation = TutorialLocationEnum::DISTRICT_1_RIGHT;
  AddTutorialStep("Basics", "Let's start with a simple round.", T::AFTER_PREVIOUS, true, true).runtimeStepPostSetupKey =
      "setup";
  AddTutorialStep("Goal", "Have the most points  .v0.  at the end of the game.", T::AFTER_PREVIOUS, true, true)
      .AddFocusTarget(E::VP, 0);
  AddTutorialStep("Points", "Your city's cards earn you points each round.", T::AFTER_PREVIOUS, true, true)
      .AddFocusTarget(E::VP, 0);
  // Eight cards serve two turns, as two sets of four. The computer first takes arena, from the
  // second four, and then theatre, from the first. Theatre is there twice, so one is left even if
  // the player has just bought the other.
  AddDraftCardsToLastStep({"theatre", "theatre", "templeofwisdom", "joust", "arena", "joust", "arena", "templeofwisdom"});
  AddTutorialStep("Cards", "These 4 cards are what you can build now.", T::READY_TO_DRAFT, true, true);
  AddTutorialStep("Culture", "Culture  .c .  gives points directly.", T::AFTER_PREVIOUS, true, true)
      .AddFocusTarget(E::CULTURE, 0, Direction::UP);
  AddTutorialStep("Cost", "Each card costs gold, shown in its middle.", T::AFTER_PREVIOUS, true, true)
      .AddFocusTarget(E::CARD_GOLD_COST, 0, Direction::UP);
  TutorialStep& gold =
      AddTutorialStep("Gold", "You have  .g20.  to spend.  Don't run out.", T::AFTER_PREVIOUS, true, true);
  gold.AddFocusTarget(E::GOLD, 0);
  gold.runtimeStepSetupKey = "gold";
  // Follows the explanations of the same turn. Were it to wait for READY_TO_DRAFT, it would need a
  // new turn, which cannot come before a card is bought.
  pick("Select a Card", GetTapOrClickText(true, false) + " on a card to buy it.", T::AFTER_PREVIOUS, "arena");
  pick("Swap Choices", "Now buy one of the cards your opponent left.", T::READY_TO_DRAFT, "theatre");
  // Goes on the pick just added, the second and last turn of the first deal, so that the next turn
  // finds new cards. The computer's theatre is in the second four and its phalanx is in the first,
  // twice.
  AddDraftCardsToLastStep({"phalanx", "phalanx", "legion", "ballistas", "crusaders", "chariots", "spearmen", "theatre"});
  AddTutorialStep("Attack", "Attack  .a .  wins conquests for bonus points.", T::READY_TO_DRAFT, true, true)
      .AddFocusTarget(E::ATTACK, 0, Direction::UP);
  pick("Select a Card", "Buy four more cards.", T::AFTER_PREVIOUS, "theatre");
  pick("Select a Card", "Three more to go.", T::READY_TO_DRAFT, "phalanx");
  AddDraftCardsToLastStep(
      {"theatre", "joust", "spearmen", "gladiators", "valkyries", "templeofwisdom", "crossbows", "phalanx"});
  pick("Select a Card", "Two more to go.", T::READY_TO_DRAFT, "templeofwisdom");
  // Takes this turn's READY_TO_DRAFT with input suspended, so the rule is read before the last
  // purchase; the pick below then follows it directly.
  AddTutorialStep("Waste",
                  "Out of gold?  " + GetTapOrClickText(true, true) +
                      " on a card you cannot afford gives you 3 gold, but wastes the turn.",
                  T::READY_TO_DRAFT, true, true);
  pick("Select a Card", "The last card of the round.", T::AFTER_PREVIOUS, "theatre");
  AddTutorialStep("Conquests", "Now your attack cards try to conquer a city.", T::PRE_CONQUESTS, true, true);
  AddTutorialStep("Conquests", "More attackers conquer the city and its 6 points.", T::PRE_CONQUEST_ANIMATION, true,
                  true)
      .AddFocusTarget(E::CONQUEST_ATTACKS, 0);
  _settingUpLocation = TutorialLocationEnum::MIDDLE_CENTER;
  AddTutorialStep("Scoring", "Culture cards score their points now.", T::PRE_SCORING, true, true);
  // {result} depends on the scores, so the hook is given the step and completes the text when
  // scoring is over.
  AddTutorialStep("Result", "{result}", T::POST_SCORING, true, true).runtimeStepSetupKey = "score";
  AddTutorialStep("Continue", "That was a simple round.  The full game has 4.", T::AFTER_PREVIOUS, true, true);
  AddTutorialStep("", "", T::AFTER_PREVIOUS, true, true).runtimeStepPostSetupKey = "exitGame";
}

// The keys here are the ones Setup puts on its steps; a key without a branch does nothing, and
// without an engine no hook runs. The screen has no name because no hook here needs it.
void TutorialBasics::RuntimeStepSetup(TutorialStep& step, const std::string& key, TutorialScreen&) {
  GameEngine* engine = GameEngine::instance;
  if (!engine) return;
  if (key == "presetup")
    TutorialHooks::PresetupBasics();
  else if (key == "setup")
    TutorialHooks::SetupBasics(0, 2);
  else if (key == "gold")
    TutorialHooks::ShowGold();
  else if (key == "score")
    TutorialHooks::FillScoreVerdict(step, "the first round");
  else if (key == "exitGame")
    engine->LeaveGame();
}

}  // namespace korvath
