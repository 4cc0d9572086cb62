/*
 * Scripts a lesson on income, discounts, opponent resources and leftover gold as a series of text
 * boxes over the first round, then leaves the match. Setup only builds the data: boxes whose text
 * depends on the board carry placeholders and a hook key. When such a box is shown,
 * RuntimeStepSetup turns the key into a call to TutorialHooks, which reads the live match. The
 * boxes rely on the order in which they are added, since later ones speak of the card bought
 * earlier.
 */
#include "scripted/TutorialEconomy.h"

#include "engine/GameEngine.h"
#include "scripted/TutorialHooks.h"

namespace korvath {
namespace {

using T = TutorialTrigger;
using E = TutorialFocusTargetEnum;
using Flag = Tutorial::TutorialFlag;

}  // namespace

TutorialEconomy::TutorialEconomy() {
  id = "economy";
  name = "Economy";
  // TutorialManager adds the number of script entries left to this offset, so a step shown with 3
  // entries left is logged as 15003. Offsets of different tutorials must lie far enough apart not
  // to overlap.
  stepNumberOffsetForMetrics = 15000;
  flags[Flag::SIX_CARDS_PER_DISTRICT] = true;
}

void TutorialEconomy::Setup() {
  AddTutorialStep("Economy", "Let’s learn about Gold and how to get more of it.", T::PRE_FIRST_ROUND, true, true)
      .runtimeStepPostSetupKey = "setup";
  // The order matters, because cards are dealt in the order they are queued. The last ID is named
  // again below as the computer's pick.
  AddDraftCardsToLastStep({"gems", "wood", "stone", "crafts", "theatre", "stonewall", "horses", "westerntrade"});
  AddTutorialStep("Income",
                  "This is your income, which is how much extra gold you will get each round. So it's okay to spend "
                  "all your gold because you'll get 8 more for the next round.",
                  T::READY_TO_DRAFT, true, true)
      .AddFocusTarget(E::INCOME, 0);
  TutorialStep& discounts = AddTutorialStep(
      "Discounts", "These are discount resources. If you have them, you don't have to pay full price for cards.",
      T::AFTER_PREVIOUS, true, true);
  for (Direction direction : {Direction::LEFT, Direction::RIGHT, Direction::UP, Direction::DOWN})
    discounts.AddFocusTarget(E::CARD_DISCOUNTS, 0, direction, -1, 0);
  TutorialStep& resources =
      AddTutorialStep("Resources", "You can get resources and extra income by buying one of these Economic  .wG.  cards.",
                      T::AFTER_PREVIOUS, true, true);
  // No hook moves these two rings, so they fit only while the scripted deal puts suitable cards at
  // UP and RIGHT.
  resources.AddFocusTarget(E::GENERATOR_STATS, 0, Direction::UP, -1, 0);
  resources.AddFocusTarget(E::GENERATOR_STATS, 0, Direction::RIGHT, -1, 1);
  TutorialStep& pick = AddTutorialStep(
      "Economy", GetTapOrClickText(true, false) + " on the card you want to buy.  All the resources are useful, so pick any of them.",
      T::AFTER_PREVIOUS, false, false);
  // The box stays until a card is drafted; a tap does not dismiss it, unlike boxes whose
  // doneTrigger is TAP.
  pick.doneTrigger = T::ANY_CARD_DRAFTED;
  pick.aiCardChoice = "westerntrade";
  ArrowAllDrawCards();
  TutorialStep& discount1 = AddTutorialStep(
      "Discount",
      "Look at the {cardName} card.  It has a {resourceName}  {resource}  discount. Since you have that resource now, "
      "you don't have to pay the full cost of  {cost}  .\\n\\nWatch what happens next.",
      T::AFTER_SWAP, true, true);
  // The cost ring must be added first, because FillDiscount moves focusTargets[0] to the card it
  // finds in the pool.
  discount1.AddFocusTarget(E::CARD_DISCOUNTS, 0);
  discount1.AddFocusTarget(E::RESOURCE, 0, Direction::NONE, -1, 0);
  discount1.runtimeStepSetupKey = "discount1";
  TutorialStep& discount2 = AddTutorialStep(
      "Discount",
      "Look, now the {cardName} only costs  {cost}  !  The resource frame turned blue  {resource}  , so you know "
      "you're getting a discount.",
      T::READY_TO_DRAFT, true, true);
  discount2.AddFocusTarget(E::CARD_DISCOUNTS, 0);
  discount2.runtimeStepSetupKey = "discount2";
  // Both boxes use the same hook. The second text has no placeholder to fill, but its rings still
  // have to be moved to the card and to the opponent's resource.
  for (auto [title, text] :
       {std::pair{"Opponent Resources",
                  "But watch out! The \\n{resource}  next to the {cardName} card has a red frame because your "
                  "opponent has that resource and you don't."},
        std::pair{"Tax",
                  "If you buy a card with a red resource frame, your opponent gets 1 free\\ngold  .g1.  !\\n\\nTry to "
                  "avoid buying cards with red resource frames."}}) {
    TutorialStep& tax = AddTutorialStep(title, text, T::AFTER_PREVIOUS, true, true);
    tax.AddFocusTarget(E::CARD_DISCOUNTS, 0);
    // This must be the second target: for the opponent's case FillDiscount sets the child position
    // of focusTargets[1].
    tax.AddFocusTarget(E::RESOURCE, 1);
    tax.runtimeStepSetupKey = "discount3";
  }
  AddTutorialStep("Gold Management",
                  "Without resources, you won't be able to afford the more expensive cards later in the game.\\n\\nTry "
                  "to get 3 or 4 Economic  .wG.  cards each game.",
                  T::AFTER_PREVIOUS, true, true)
      .AddFocusTarget(E::RESOURCE, 0, Direction::NONE, -1, 0);
  AddTutorialStep("Gold Management",
                  "One last rule: if you have extra gold leftover at the very end of the game, you will get 1 point  "
                  ".v1.  for every \\n2 gold  .g2.  .",
                  T::AFTER_PREVIOUS, true, true)
      .AddFocusTarget(E::GOLD, 0);
  // An empty box that exists for its hook. The manager takes a step off the script before showing
  // it, so the script is already empty when the hook leaves the match, which is what LeaveMatch
  // needs to count a completion.
  AddTutorialStep("", "", T::AFTER_PREVIOUS, true, true).runtimeStepPostSetupKey = "exitGame";
}

// Serves keys run before the box is filled as well as those run once it is up. An unknown key does
// nothing.
void TutorialEconomy::RuntimeStepSetup(TutorialStep& step, const std::string& key, TutorialScreen&) {
  GameEngine* engine = GameEngine::instance;
  if (!engine) return;
  if (key == "setup")
    TutorialHooks::SetRivals(4, 9);
  else if (key == "discount1")
    TutorialHooks::FillDiscount(step, TutorialHooks::Discount::FIRST);
  else if (key == "discount2")
    TutorialHooks::FillDiscount(step, TutorialHooks::Discount::SECOND);
  else if (key == "discount3")
    TutorialHooks::FillDiscount(step, TutorialHooks::Discount::OPPONENT);
  else if (key == "exitGame")
    engine->LeaveGame();
}

}  // namespace korvath
