/*
 * Teaches the basics in three stretches within one game: a simple round up to scoring, a staged
 * conquest of three cities, and a round with abilities that runs into the start of round 2. Setup
 * queues the steps for all three at once, while the board and flags change only as the queue
 * plays, through keys that RuntimeStepSetup handles. Reset1 and Reset2 are the seams: each clears
 * the players and sets the counters and flags the next stretch relies on. Setup and the
 * "noAbility" hook also share _keepBuying, which lets the script drop a prompt it no longer needs.
 */
#include "scripted/TutorialBasicsMerged.h"

#include "cards/Player.h"
#include "engine/AnimationManager.h"
#include "engine/GameEngine.h"
#include "scripted/TutorialHooks.h"
#include "scripted/TutorialScreen.h"

namespace korvath {
namespace {

using T = TutorialTrigger;
using E = TutorialFocusTargetEnum;
using L = TutorialLocationEnum;
using Flag = Tutorial::TutorialFlag;

}  // namespace

// SIX_CARDS_PER_DISTRICT is set here because it holds for the whole lesson, and both drafted
// rounds have six purchases. The flags that change between stretches are left to Setup and the
// hooks. The id is the key stored with users' completed tutorials, so a new value would no longer
// match the stored ones.
TutorialBasicsMerged::TutorialBasicsMerged() {
  id = "basicsMerged";
  name = "Basics";
  stepNumberOffsetForMetrics = 18000;
  flags[Flag::SIX_CARDS_PER_DISTRICT] = true;
}

// Adds a turn on which the player buys a card and which is done when a card is drafted. It returns
// the queued step, so the caller can still name the computer's card and, where the player might
// take that one first, a second choice.
TutorialStep& TutorialBasicsMerged::AddPickStep(const std::string& title, const std::string& content, TutorialTrigger trigger) {
  TutorialStep& step = AddTutorialStep(title, content, trigger, false, false);
  step.doneTrigger = T::ANY_CARD_DRAFTED;
  ArrowAllDrawCards();
  return step;
}

void TutorialBasicsMerged::Setup() {
  // These are the flags for the first stretch: it ends after scoring. Reset1 replaces that ending
  // with one after the conquests.
  for (Flag flag : {Flag::HIDE_ECONOMY, Flag::HIDE_WAR, Flag::HIDE_SKILLS, Flag::END_AFTER_SCORING, Flag::NO_START_ROUND})
    flags[flag] = true;

  // First stretch: a simple round.
  _settingUpLocation = L::MIDDLE_CENTER;
  AddTutorialStep("Overview", "Korvath is a competitive strategy game that takes about 15 minutes to play.",
                  T::PRE_FIRST_ROUND, true, true)
      .runtimeStepPostSetupKey = "presetup";
  AddTutorialStep("Overview",
                  "You are one of two rulers competing to build the greatest ancient city.  Good luck!",
                  T::AFTER_PREVIOUS, true, true);
  _settingUpLocation = L::DISTRICT_1_RIGHT;
  AddTutorialStep("Basics", "First, let's learn the basics with a simple version of the game.", T::AFTER_PREVIOUS, true,
                  true)
      .runtimeStepPostSetupKey = "setup";
  // Line breaks in these texts are written as a backslash and an n, two characters in the string
  // and not a newline. Keep that form when adding text.
  AddTutorialStep("Goal",
                  "The goal of Korvath is to have the most points after 4 rounds.\\n\\nFind your points  .v0.  "
                  "highlighted in the upper left of the screen.",
                  T::AFTER_PREVIOUS, true, true)
      .AddFocusTarget(E::VP, 0);
  AddTutorialStep("Points", "You get points based on what you build for your city each round.", T::AFTER_PREVIOUS,
                  true, true)
      .AddFocusTarget(E::VP, 0);
  // Eight cards cover two turns, as two sets of four. The player sees theatre, theatre,
  // templeofwisdom and joust while the computer takes arena from the other four; then the sets
  // change hands and the computer takes a theatre. With two of them, one is left whatever the
  // player bought.
  AddDraftCardsToLastStep(
      {"theatre", "theatre", "templeofwisdom", "joust", "arena", "joust", "arena", "templeofwisdom"});
  AddTutorialStep("Cards", "Cards represent the things you can build.\\n\\nHere you have 4 possible choices.",
                  T::READY_TO_DRAFT, true, true);
  // The text spells out the Theatre's numbers, 2 Culture here and 1 Gold in the next step, so they
  // must be kept in line with the card. It also relies on a theatre being the card the target
  // points at, which the order of the deal provides.
  AddTutorialStep("Culture",
                  "Cards with purple numbers, called Culture  .c .  , generate points directly.\\n\\nThis Theatre will "
                  "give you 2 points because it has 2 Culture.",
                  T::AFTER_PREVIOUS, true, true)
      .AddFocusTarget(E::CULTURE, 0, Direction::UP);
  AddTutorialStep("Cost",
                  "But cards also have a cost, shown in the middle of the card.  The Theatre costs \\n1 Gold  .g1.  .",
                  T::AFTER_PREVIOUS, true, true)
      .AddFocusTarget(E::CARD_GOLD_COST, 0, Direction::UP);
  TutorialStep& gold = AddTutorialStep(
      "Gold", "You start the game with  .g20.  , shown here in the upper left.\\n\\nBe careful not to run out of gold.",
      T::AFTER_PREVIOUS, true, true);
  gold.AddFocusTarget(E::GOLD, 0);
  gold.runtimeStepSetupKey = "gold";
  AddPickStep("Select a Card",
              "Choose one of these 4 cards to buy first.\\n\\n" + GetTapOrClickText(true, false) + " on a card.",
              T::AFTER_PREVIOUS)
      .aiCardChoice = "arena";
  // From here on a pick waits for READY_TO_DRAFT when it opens its turn, and for AFTER_PREVIOUS
  // when explanations of the same turn come before it.
  AddPickStep("Swap Choices",
              "Now you get to buy one of the cards your opponent didn’t choose.  Make another choice.",
              T::READY_TO_DRAFT)
      .aiCardChoice = "theatre";
  // Attached to the second turn of the old deal, ready for the third. The computer's theatre is in
  // the second four; its phalanx, a turn later, is in the first four, again twice.
  AddDraftCardsToLastStep({"phalanx", "phalanx", "legion", "ballistas", "crusaders", "chariots", "spearmen", "theatre"});
  AddTutorialStep("Attack",
                  "Cards with red numbers, called Attack  .a .  , score points by attempting to conquer distant cities "
                  "for you.\\n\\nThe player with the most attack cards gets the most bonus points.",
                  T::READY_TO_DRAFT, true, true)
      .AddFocusTarget(E::ATTACK, 0, Direction::UP);
  AddTutorialStep("Attack",
                  "These cards can also attack your opponent’s cards during WAR, which you’ll learn about in a "
                  "separate tutorial.",
                  T::AFTER_PREVIOUS, true, true)
      .AddFocusTarget(E::ATTACK, 0, Direction::UP);
  AddPickStep("Select a Card",
              "Now buy four more cards.\\n\\nTry to get as much culture and attack as you can without running out of "
              "gold.",
              T::AFTER_PREVIOUS)
      .aiCardChoice = "theatre";
  AddPickStep("Select a Card", "Three more cards to go.", T::READY_TO_DRAFT).aiCardChoice = "phalanx";
  AddDraftCardsToLastStep(
      {"theatre", "joust", "spearmen", "gladiators", "valkyries", "templeofwisdom", "crossbows", "phalanx"});
  AddPickStep("Select a Card", "Two more cards to go.", T::READY_TO_DRAFT).aiCardChoice = "templeofwisdom";
  TutorialStep& waste = AddPickStep("Waste",
                                    "One more card to go.\\n\\nIf you run out of Gold, you can get 3 more by " +
                                        GetTapOrClickText(false, true) +
                                        " on a card you cannot afford.\\n\\nBut doing so wastes a turn.",
                                    T::READY_TO_DRAFT);
  waste.aiCardChoice = "theatre";
  // The last deal has a single theatre in its first four, and the player chooses from those first.
  // If it is gone, joust from the same four is the computer's other choice.
  waste.aiCardSecondChoice = "joust";
  AddTutorialStep("Conquests",
                  "The next phase is Conquests.\\n\\nAll your attack cards will now send out attacks to help you "
                  "conquer cities.",
                  T::PRE_CONQUESTS, true, true);
  AddTutorialStep("Conquests",
                  "Since you have more attacks than the other player, you will conquer this city and earn the 6 point "
                  "reward.",
                  T::PRE_CONQUEST_ANIMATION, true, true)
      .AddFocusTarget(E::CONQUEST_ATTACKS, 0);
  _settingUpLocation = L::MIDDLE_CENTER;
  AddTutorialStep("Scoring", "We will now skip to the Scoring phase, where you earn points from your culture cards.",
                  T::PRE_SCORING, true, true);
  // Shown after scoring, when the round's points are known. The same "score" key is used at the
  // end of the third stretch, which is why its wording, "this round", names no number.
  AddTutorialStep("Result",
                  "{result}\\n\\nThis was a very simple version of the game.\\n\\nNow let's tackle some advanced "
                  "concepts.",
                  T::POST_SCORING, true, true)
      .runtimeStepSetupKey = "score";

  // Second stretch: three cities on a reset board.
  _settingUpLocation = L::DISTRICT_2_RIGHT;
  // A blank step that runs Reset1 and is done at once, so there is nothing for the player to
  // dismiss between the result and the staged conquests.
  TutorialStep& reset = AddTutorialStep("", "", T::AFTER_PREVIOUS, false, false);
  reset.doneTrigger = T::IMMEDIATE;
  reset.runtimeStepPostSetupKey = "reset1";
  AddTutorialStep("Conquests",
                  "In a real game, there are always 3 cities that can be conquered.  Bigger cities reward more points.",
                  T::PRE_CONQUEST_ANIMATION, true, true);
  // The three conquests count down the player's attackers, since one that has taken a city no
  // longer fights. It starts at 3 against 2, so the first city is the player's. Then it is 2
  // against 2, and the 4 beats the 2. The last is 1 against 2, which the opponent wins. The staged
  // board has to yield these counts for the texts to be true.
  AddTutorialStep("Conquests",
                  "In this case, you have 3 attackers and your opponent only has two, so you conquer the first (and "
                  "best) city with your strongest attacker.",
                  T::AFTER_PREVIOUS, true, true)
      .AddFocusTarget(E::CONQUEST_ATTACKS, 0);
  AddTutorialStep("Conquests",
                  "Now, you both have the same number of attackers, so the tie is broken by whoever has the highest "
                  "value attacker.\\n\\n .a4.  is higher than  .a2.  , so you conquer the next city as well.",
                  T::PRE_CONQUEST_ANIMATION, true, true)
      .AddFocusTarget(E::CONQUEST_ATTACKS, 0);
  AddTutorialStep("Conquests",
                  "Now, your opponent has more attackers, so he wins the last city even though your last attacker is a "
                  "higher value.\\n\\nHaving more attackers is more important than having high value attackers.",
                  T::PRE_CONQUEST_ANIMATION, true, true)
      .AddFocusTarget(E::CONQUEST_ATTACKS, 1);

  // Third stretch: abilities and types, into the start of round 2.
  _settingUpLocation = L::DISTRICT_1_RIGHT;
  AddTutorialStep("Abilities", "Now let's learn about the special abilities that make each card unique.",
                  T::POST_CONQUESTS, true, true)
      .runtimeStepPostSetupKey = "reset2";
  // The player's four include the Weaponsmith explained below. The computer's angrymob is in the
  // other four, and its next choices, arena and then phalanx, are both among the player's first
  // four.
  AddDraftCardsToLastStep(
      {"phalanx", "raiders", "arena", "weaponsmith", "angrymob", "spearmen", "phalanx", "weaponsmith"});
  TutorialStep& abilities =
      AddTutorialStep("Abilities", "Most cards have special abilities that can help you win.", T::READY_TO_DRAFT, true, true);
  // One target for each of the four cards on offer, all on the same step, so that they are pointed
  // out together.
  for (Direction direction : {Direction::UP, Direction::DOWN, Direction::LEFT, Direction::RIGHT})
    abilities.AddFocusTarget(E::ABILITIES, 0, direction);
  TutorialStep& type = AddTutorialStep(
      "Type",
      "Notice that every card also has a Type, such as Infantry  .wI.  or Artistic  .wA.  .\\n\\nAbilities are often "
      "affected by the Types of cards you have.",
      T::AFTER_PREVIOUS, true, true);
  for (Direction direction : {Direction::UP, Direction::DOWN, Direction::LEFT, Direction::RIGHT})
    type.AddFocusTarget(E::TYPE, 0, direction);
  AddTutorialStep("Abilities",
                  "Here is an example.\\n\\nThe Weaponsmith gives  .a3.  extra attack to a friendly Infantry  .wI.  or "
                  "Mounted  .wM.  card.",
                  T::AFTER_PREVIOUS, true, true)
      .AddFocusTarget(E::ABILITIES, 0, Direction::DOWN);
  AddPickStep("Abilities",
              "Tap and hold over an ability or icon to read more information about it. \\n\\nAs you choose your cards, "
              "try to take advantage of their abilities. \\n\\nBuy a card.",
              T::AFTER_PREVIOUS)
      .aiCardChoice = "angrymob";
  TutorialStep& trigger = AddPickStep("Abilities", "Try to purchase cards that will trigger your abilities.\\n\\nBuy a card.",
                                      T::READY_TO_DRAFT);
  trigger.aiCardChoice = "arena";
  trigger.aiCardSecondChoice = "phalanx";
  _settingUpLocation = L::DISTRICT_2_RIGHT;
  const std::vector<std::string> fourthDeal = {"joust",      "epicofgil", "gamblinghall", "meditationhall",
                                               "holyknights", "theoracle", "moneylender",  "skirmisher"};
  const std::string keepBuying = "Keep trying to get as much culture and attack as you can.\\n\\nBuy a card.";
  // The explanation waits for a computer ability; when none has run by the next draft, the
  // next prompt comes instead, so the round never stops after its conquests. Either one ends the
  // group (both are kept in it when shown, and a group of such steps goes with its first box).
  StartBuildingGroup();
  // Either member of the group can come first, depending on whether a computer ability runs before
  // the next draft. The deal below is attached before the second member is added, because it goes
  // to the last step.
  TutorialStep& opponentAbility =
      AddTutorialStep("Abilities", "Your opponent managed to trigger an ability.{ability}", T::PRE_AI_ABILITY, true, true);
  opponentAbility.AddFocusTarget(E::TYPE, 1, Direction::NONE, 0);
  opponentAbility.AddFocusTarget(E::ABILITIES, 1, Direction::NONE, 1);
  opponentAbility.runtimeStepSetupKey = "ability";
  opponentAbility.doNotRemove = true;
  AddDraftCardsToLastStep(fourthDeal);
  // Has the same text and computer's card as the prompt after the group, so the turn is the same
  // on both paths.
  TutorialStep& noAbility = AddPickStep("Abilities", keepBuying, T::READY_TO_DRAFT);
  noAbility.aiCardChoice = "holyknights";
  noAbility.runtimeStepSetupKey = "noAbility";
  noAbility.doNotRemove = true;
  FinishBuildingGroup();
  AddPickStep("Abilities", keepBuying, T::READY_TO_DRAFT).aiCardChoice = "holyknights";
  // Remembered so that the "noAbility" hook can find this prompt again. It has to be taken here,
  // while the prompt is the last entry and after the group is closed, so that the entry is a step
  // and not the group.
  _keepBuying = std::dynamic_pointer_cast<TutorialStep>(tutorialData.back());
  TutorialStep& three = AddPickStep("Abilities", "Buy three more cards.", T::READY_TO_DRAFT);
  three.aiCardChoice = "joust";
  three.aiCardSecondChoice = "meditationhall";
  AddDraftCardsToLastStep({"zealots", "counterfeiter", "meditationhall", "holyknights", "gamblinghall", "angrymob",
                           "arena", "meditationhall"});
  AddPickStep("Abilities", "Buy two more cards.  The Conquests phase is coming up soon.", T::READY_TO_DRAFT)
      .aiCardChoice = "gamblinghall";
  TutorialStep& one = AddPickStep("Abilities", "Buy one more card.", T::READY_TO_DRAFT);
  one.aiCardChoice = "counterfeiter";
  one.aiCardSecondChoice = "meditationhall";
  _settingUpLocation = L::DRAWPOOL_MIDDLE;
  // From here the steps follow the end of the round phase by phase: restoration, discard, refill.
  // Their order must stay that of the game, as each waits for its own phase.
  AddTutorialStep("End of Round", "{result}\\n\\nA full game lasts 4 rounds.", T::PRE_RESTORATION, true, true)
      .runtimeStepSetupKey = "score";
  AddTutorialStep("City Cards",
                  "The cards you bought are still part of your city, and you will keep them for the whole game.",
                  T::POST_DISCARD_DISTRICT, true, true);
  // Four cards kept and four bought make 8, the same number the player chooses in the Final Round.
  AddTutorialStep("City Cards",
                  "In Rounds 2 and 3, you will start with four of your current city cards chosen at random, and then "
                  "buy 4 new ones.",
                  T::PRE_REFILL_DISTRICT, true, true);
  AddTutorialStep("Final Round", "But in the Final Round (round 4), you can choose any 8 of your cards.",
                  T::POST_REFILL_DISTRICT, true, true);
  AddTutorialStep("Continue", "That covers the basics.  Play the next tutorial to learn about WAR!", T::AFTER_PREVIOUS,
                  true, true);
  AddTutorialStep("", "", T::AFTER_PREVIOUS, true, true).runtimeStepPostSetupKey = "exitGame";
}

// Steps whose text is completed here are passed on to the hook; the other branches act on the game
// or the script. Without an engine nothing runs, and Reset1 and Reset2 depend on that check.
void TutorialBasicsMerged::RuntimeStepSetup(TutorialStep& step, const std::string& key, TutorialScreen& screen) {
  GameEngine* engine = GameEngine::instance;
  if (!engine) return;
  if (key == "presetup") {
    TutorialHooks::PresetupBasics();
  } else if (key == "setup") {
    TutorialHooks::SetupBasics(0, 2);
  } else if (key == "gold") {
    TutorialHooks::ShowGold();
  } else if (key == "score") {
    TutorialHooks::FillScoreVerdict(step, "this round");
  } else if (key == "reset1") {
    Reset1();
  } else if (key == "reset2") {
    Reset2();
  } else if (key == "ability") {
    // Reset1 set this flag to end the staged conquests. The round now being drafted has to go on
    // to restoration and refill, where the remaining steps wait, so both members of the group
    // clear it.
    flags[Flag::END_AFTER_CONQUESTS] = false;
    TutorialHooks::ExplainOpponentAbility(step);
  } else if (key == "noAbility") {
    // This prompt stands in for the next one, which goes.
    flags[Flag::END_AFTER_CONQUESTS] = false;
    // Compares the entry itself, not just its position, so a different step at the front is kept.
    // With the prompt gone the round still has six purchases: two before the group, this one and
    // three after it. Had it stayed, there would be a seventh pick step with no turn left for it.
    if (!tutorialData.empty() && tutorialData.front() == _keepBuying.lock()) tutorialData.erase(tutorialData.begin());
  } else if (key == "showRules") {
    TutorialHooks::ShowRules(screen);
  } else if (key == "exitGame") {
    engine->LeaveGame();
  }
}

// Starts the second stretch. It uses the engine without a check, so a new caller must first make
// sure that there is one. The players are cleared first, as what they built in the simple round
// would upset the staged attacker counts.
void TutorialBasicsMerged::Reset1() {
  GameEngine& engine = *GameEngine::instance;
  TutorialHooks::ResetPlayers();
  engine.currentRound = 0;
  engine.turnsTaken = 0;
  engine.RefreshUI();
  // Three, for the three conquests that the following steps explain.
  engine.numConquestChests = 3;
  for (Flag flag : {Flag::HIDE_ECONOMY, Flag::HIDE_WAR, Flag::HIDE_SKILLS, Flag::END_AFTER_CONQUESTS,
                    Flag::END_AFTER_REFILL_DISTRICT, Flag::NO_START_ROUND})
    flags[flag] = true;
  // Must be cleared as well as END_AFTER_CONQUESTS set: the third stretch starts from these flags,
  // and its round goes on to the restoration.
  flags[Flag::END_AFTER_SCORING] = false;
  TutorialHooks::ShowResourcePools(false);
  // Comes last, once the players, counters and flags are ready for the conquests.
  TutorialHooks::StageThreeCityConquest();
}

// Starts the third stretch with a real round instead of a staged one. Like Reset1, it relies on
// its caller to have checked the engine.
void TutorialBasicsMerged::Reset2() {
  GameEngine& engine = *GameEngine::instance;
  TutorialHooks::ResetPlayers();
  // Shown from now on, since the coming steps point at abilities and types on the cards.
  flags[Flag::HIDE_SKILLS] = false;
  // One below the 0 that Reset1 sets, because here StartRound follows, while Reset1 stages its
  // conquests without that call. Both counters have to be set before it.
  engine.currentRound = -1;
  engine.turnsTaken = 0;
  engine.ShowDrawPool();
  engine.ShowOrHideDrawAreaMask(false, false);
  engine.StartRound(AnimationManager::GetNewRootAction(), true, true);
}


}  // namespace korvath
