/*
 * Builds the script of a guided match and supplies the live details its boxes need during play.
 * Setup queues the steps in reading order; each waits for its own trigger or, with AFTER_PREVIOUS,
 * for the entry queued just before it. The helpers work on the step added last, so moving a call
 * can attach arrows or a chain to the wrong box. Steps that depend on the state of the match carry
 * a string key, and RuntimeStepSetup turns that key into an action on the step, the screen or the
 * engine.
 */
#include "scripted/GameTutorial1.h"

#include "cards/Card.h"
#include "cards/Player.h"
#include "cards/Stat.h"
#include "engine/DrawPool.h"
#include "engine/GameEngine.h"
#include "platform/runtime/SceneObject.h"
#include "scripted/TutorialHooks.h"
#include "scripted/TutorialWar.h"

namespace korvath {
namespace {

using T = TutorialTrigger;
using E = TutorialFocusTargetEnum;
using L = TutorialLocationEnum;

// Ties each pool position to the trigger its tap raises. AddTappedCardGroup builds one box per row
// and uses the direction to find the matching arrow, so the rows must cover the same four
// directions as ArrowAllDrawCards.
constexpr std::pair<Direction, T> kTaps[] = {{Direction::UP, T::TOP_DRAFT_CARD_TAPPED},
                                             {Direction::DOWN, T::BOTTOM_DRAFT_CARD_TAPPED},
                                             {Direction::LEFT, T::LEFT_DRAFT_CARD_TAPPED},
                                             {Direction::RIGHT, T::RIGHT_DRAFT_CARD_TAPPED}};

}  // namespace

GameTutorial1::GameTutorial1() {
  id = "full";
  name = "Full";
  stepNumberOffsetForMetrics = 5000;
}

// Input stays enabled because the step ends only when a card is drafted. The arrows go to the last
// step, which is the one just added. The returned reference stays valid as more steps are queued,
// since the script holds steps through shared pointers.
TutorialStep& GameTutorial1::AddPick(const std::string& title, const std::string& content, TutorialTrigger trigger) {
  TutorialStep& step = AddTutorialStep(title, content, trigger, false, false);
  step.doneTrigger = T::ANY_CARD_DRAFTED;
  ArrowAllDrawCards();
  return step;
}

// Needs a step carrying the pool arrows as the last entry, not a finished group. For each
// direction it queues an explaining box and two "Tap a different card" steps, so four directions
// give a group of twelve steps.
void GameTutorial1::AddTappedCardGroup(const std::string& title, TutorialFocusTargetEnum highlight,
                                       const std::string& lead) {
  // The box before the group points at the four cards; each tap takes its card's arrow away.
  TutorialStep& prompt = GetLastStep();
  // The arrows have to outlast the prompt box, because each one is taken away later by the box for
  // its own card.
  for (const TutorialFocusTargetPtr& arrow : prompt.focusTargets) arrow->noAutoDestroy = true;
  // The copy shares the target objects with the prompt, so the removal lists below name the very
  // arrows on show. The prompt must be fetched before the group opens: afterwards the last entry
  // is looked up in the still empty group.
  const std::vector<TutorialFocusTargetPtr> arrows = prompt.focusTargets;
  StartBuildingGroup();
  for (size_t i = 0; i < std::size(kTaps); ++i) {
    auto [direction, trigger] = kTaps[i];
    TutorialStep& step = AddTutorialStep(title, lead, trigger, true, true);
    step.AddFocusTarget(highlight, 0, direction);
    step.hideOtherFocusArrows = true;
    // Picks the arrow on the tapped side. For the UP row, the list LEFT, RIGHT, UP, DOWN yields
    // its third arrow and the other three stay.
    for (const TutorialFocusTargetPtr& arrow : arrows)
      if (arrow->draftDirection == direction) step.removeFocusTargets.push_back(arrow);
    // Must directly follow the box, because the first of the two added steps chains to whatever
    // was queued last.
    AddTapADifferentCardSteps(trigger);
  }
  // Once closed, the group itself counts as the last entry, so a following AFTER_PREVIOUS step
  // waits for the group as a whole rather than for one of its boxes.
  FinishBuildingGroup();
}

// Only queues steps; Begin calls it after clearing the old script. Every step takes the current
// _settingUpLocation, so an assignment to it holds for all later steps until the next assignment.
void GameTutorial1::Setup() {
  _settingUpLocation = L::MIDDLE_CENTER;
  AddTutorialStep("Welcome", "Welcome to Korvath!  Let's play a whole game together.", T::PRE_FIRST_ROUND, true, true);
  AddTutorialStep("Goal", "Have the most points  .v0.  after 4 rounds.", T::AFTER_PREVIOUS, true, true)
      .AddFocusTarget(E::VP, 0);
  AddTutorialStep("Phases", "Each round you Build, then Conquer, then fight the War, then Score.", T::AFTER_PREVIOUS,
                  true, true);
  AddTutorialStep("Phases", "Knocked out cards are Restored when the next round starts.", T::AFTER_PREVIOUS, true, true);
  _settingUpLocation = L::DISTRICT_1_RIGHT;
  AddTutorialStep("Cards", GetTapOrClickText(true, false) + " each card to learn about it.", T::READY_TO_DRAFT, false,
                  false)
      .doneTrigger = T::ANY_DRAFT_CARD_TAPPED;
  // These are the arrows the group on the next line takes over. Without them its boxes would have
  // nothing to remove as cards are tapped.
  ArrowAllDrawCards();
  AddTappedCardGroup("Card", E::CARD, "Each card shows its name, its cost, its Type and what it gives your city.");
  AddTutorialStep("Icons", "Culture  .c .  scores, Attack  .a .  conquers and fights, Armor  .d .  protects.",
                  T::AFTER_PREVIOUS, true, true);
  AddTutorialStep("Types", "Types such as Infantry  .wI.  matter for abilities.", T::AFTER_PREVIOUS, true, true);
  AddPick("Select a Card", GetTapOrClickText(true, false) + " a card twice to buy it.", T::AFTER_PREVIOUS);
  AddPick("Swap Choices", "Now buy one of the cards your opponent left.", T::READY_TO_DRAFT);
  AddTutorialStep("Income", "Your income  .g8.  arrives every round.", T::READY_TO_DRAFT, true, true)
      .AddFocusTarget(E::INCOME, 0);
  AddTutorialStep("Resources", "Economic  .wG.  cards give resources, which make other cards cheaper.",
                  T::AFTER_PREVIOUS, true, true);
  AddPick("Select a Card", "Try an Economic card.", T::AFTER_PREVIOUS);
  TutorialStep& discount1 =
      AddTutorialStep("Discount", "The {cardName} costs {resourceName} {resource}, which you have now.", T::AFTER_SWAP,
                      true, true);
  discount1.AddFocusTarget(E::CARD_DISCOUNTS, 0);
  // The placeholders in braces depend on the cards in play, so the text stays a template here, and
  // this key makes RuntimeStepSetup hand the step to FillDiscount.
  discount1.runtimeStepSetupKey = "discount1";
  TutorialStep& discount2 = AddTutorialStep("Discount", "So the {cardName} costs only  {cost}  now {resource}.",
                                            T::READY_TO_DRAFT, true, true);
  discount2.AddFocusTarget(E::CARD_DISCOUNTS, 0);
  discount2.runtimeStepSetupKey = "discount2";
  for (const char* text : {"Your opponent has {resource}, which the {cardName} costs.",
                           "Buying it pays your opponent 1 gold  .g1.  in tax."}) {
    // The first letter selects the title: "Your opponent has..." gets "Opponent Resources", and
    // "Buying it..." gets "Tax". Rewording a text so that its first letter changes can therefore
    // change its title.
    TutorialStep& tax = AddTutorialStep(text[0] == 'Y' ? "Opponent Resources" : "Tax", text, T::AFTER_PREVIOUS, true, true);
    tax.AddFocusTarget(E::CARD_DISCOUNTS, 0);
    tax.AddFocusTarget(E::RESOURCE, 1);
    tax.runtimeStepSetupKey = "discount3";
  }
  // Besides asking for a purchase, this step supplies the arrows for the Abilities group below, so
  // no other step may come between them.
  AddPick("Select a Card", "Buy a card.", T::AFTER_PREVIOUS);
  AddTappedCardGroup("Abilities", E::ABILITIES, "An ability does something special, often for cards of a Type.");
  AddPick("Select a Card", "Buy a card whose ability you can use.", T::AFTER_PREVIOUS);
  AddTutorialStep("Opponent Ability", "Your opponent's new card uses its ability now.", T::BEFORE_PLACE_ABILITIES, true,
                  true);
  AddPick("Select a Card", "Buy another card.", T::READY_TO_DRAFT);
  TutorialStep& waste = AddTutorialStep("Out of Gold", "Watch your opponent try a card it cannot afford.",
                                        T::READY_TO_DRAFT, true, true);
  // UP is only a starting value. Waste overwrites the direction of this first target once the
  // opponent's card is known, and it does nothing if the step has no target.
  waste.AddFocusTarget(E::CARD, 1, Direction::UP);
  waste.runtimeStepSetupKey = "waste1";
  AddPick("Waste", "A card you cannot afford is wasted for 3 gold  .g3.  .  Buy a card.", T::AFTER_PREVIOUS);
  AddPick("Select a Card", "The last card of the round.", T::READY_TO_DRAFT);
  AddTutorialStep("Conquests", "Your attack cards go out to conquer 3 cities.", T::PRE_CONQUESTS, true, true);
  AddTutorialStep("Conquests", "More attackers win a city.", T::PRE_CONQUEST_ANIMATION, true, true)
      .AddFocusTarget(E::CONQUEST_ATTACKS, 0);
  _settingUpLocation = L::DRAWPOOL_2;
  // All rows must deduce to the same tuple type, so a row without a hook passes an empty string
  // instead of leaving the element out. The number selects the part of the combat reference to
  // ring; both Damage and Armor rows that pass 2 point at the same part.
  for (auto [title, text, child, hook, trigger] :
       {std::tuple{"War", "In the War, each side's attacks hit the other side's cards.", 1, "combat1", T::PRE_COMBAT},
        std::tuple{"Armor", "Armor  .d .  is how much damage a card takes before it is Knocked Out.", 2, "", T::PRE_SACRIFICE},
        std::tuple{"Damage", "A card without armor left is Knocked Out and scores nothing.", 2, "combat2", T::AFTER_PREVIOUS},
        std::tuple{"Damage", "Damage over twice a card's armor splits, and half must be placed again.", 3, "",
                   T::AFTER_PREVIOUS}}) {
    TutorialStep& step = AddTutorialStep(title, text, trigger, true, true);
    step.showTemplate = TutorialWar::COMBAT_REFERENCE;
    step.templateLocation = L::MIDDLE_RIGHT;
    step.AddFocusTarget(E::REFERENCE_CHILD, 0, Direction::NONE, -1, child);
    step.runtimeStepPostSetupKey = hook;
  }
  // The explicit reference return type matters: a deduced one would return a copy, and the
  // doNotRemove settings below would not reach the queued step.
  auto damage = [this](const std::string& title, T trigger) -> TutorialStep& {
    TutorialStep& step = AddTutorialStep(title, GetTapOrClickText(true, false) + " a card to place the  {damage}",
                                         trigger, false, false);
    step.doneTrigger = T::DAMAGE_ASSIGNED;
    step.runtimeStepSetupKey = "damage";
    ArrowAllDistrictCards();
    return step;
  };
  damage("Assign Damage", T::AFTER_PREVIOUS);
  // The first assignment is chained before the group. Inside it, the two damage steps wait for
  // game triggers and are kept with doNotRemove, since damage may have to be placed or split
  // several times before the war ends. A chained step could not open the group, having nothing
  // before it there.
  StartBuildingGroup();
  damage("Assign Damage", T::DAMAGE_TO_ASSIGN).doNotRemove = true;
  damage("Split Damage", T::DAMAGE_SPLIT).doNotRemove = true;
  AddTutorialStep("War Over", "All the damage is placed.", T::POST_SACRIFICE, true, true);
  FinishBuildingGroup();
  AddTutorialStep("Scoring", "Surviving cards score their culture  .c .  .", T::PRE_SCORING, true, true);
  AddTutorialStep("Scoring", "Points are added up after every round.", T::POST_SCORING, true, true);
  AddTutorialStep("Ruination", "One knocked out card of each side is Ruined for good.", T::PRE_RUINATION, true, true)
      .runtimeStepSetupKey = "ruination";
  AddTutorialStep("Restoration", "The other knocked out cards return with 1 less armor  .d .  .", T::PRE_RESTORATION,
                  true, true);
  _settingUpLocation = L::DRAWPOOL_MIDDLE;
  AddTutorialStep("City Cards", "Your cards stay in your city for the whole game.", T::POST_DISCARD_DISTRICT, true, true);
  AddTutorialStep("City Cards", "4 of them, chosen at random, come back into your district.", T::PRE_REFILL_DISTRICT,
                  true, true);
  AddTutorialStep("Reusing Cards", "Then you buy 4 new ones.", T::POST_REFILL_DISTRICT, true, true);
  _settingUpLocation = L::DISTRICT_1_RIGHT;
  AddPick("Select a Card", "Buy a card.", T::READY_TO_DRAFT);
  AddTutorialStep("Final Round", "In the Final Round you choose any 8 of your city's cards.", T::READY_TO_FINAL_DRAFT,
                  true, true);
  AddTutorialStep("Final Round", "Leftover gold scores too:  .v1.  for every  .g2.  .", T::AFTER_PREVIOUS, true, true);
  AddTutorialStep("Rules", "The rules sheet tells it all again.  Close it when you are done.", T::AFTER_PREVIOUS, true,
                  true);
  // An empty box whose purpose is its key, which opens the rules sheet. Input is left enabled
  // because the next step waits for the player to close that sheet.
  AddTutorialStep("", "", T::AFTER_PREVIOUS, false, false).runtimeStepPostSetupKey = "showRules";
  AddTutorialStep("Rules", "You can open the rules again at any time.", T::RULES_CLOSED, true, true);
  TutorialStep& menu = AddTutorialStep("Menu", "The menu button pauses the game.", T::AFTER_PREVIOUS, true, true);
  menu.AddFocusTarget(E::MENU_BUTTON, 0);
  menu.runtimeStepSetupKey = "menuButton";
  AddTutorialStep("Good Luck", "Now finish the game on your own.", T::AFTER_PREVIOUS, true, true);
  AddTutorialStep("Continue", "Good luck!", T::AFTER_PREVIOUS, true, true);
  AddTutorialStep("", "", T::AFTER_PREVIOUS, true, true).runtimeStepPostSetupKey = "exitGame";
}

// Serves setup and post-setup keys alike; combat1, showRules and exitGame are set only as
// post-setup keys. A key that matches no branch is ignored without an error, so a new key must be
// spelled the same here and in Setup.
void GameTutorial1::RuntimeStepSetup(TutorialStep& step, const std::string& key, TutorialScreen& screen) {
  GameEngine* engine = GameEngine::instance;
  if (!engine) return;
  using D = TutorialHooks::Discount;
  if (key == "menuButton") {
    if (engine->menuButton) engine->menuButton->SetActive(true);
  } else if (key == "damage") {
    Player* local = engine->netPlayer0();
    // Without a local player, -1 is passed in place of a damage value, which avoids a call through
    // a null pointer.
    TutorialWar::FillDamage(step, local ? local->GetCurrentDamageValue() : -1);
  } else if (key == "discount1" || key == "discount2" || key == "discount3") {
    TutorialHooks::FillDiscount(step, key == "discount1" ? D::FIRST : key == "discount2" ? D::SECOND : D::OPPONENT, true);
  } else if (key == "combat1" || key == "combat2") {
    TutorialHooks::HidePictureChildren(screen, {3});
  } else if (key == "showRules") {
    TutorialHooks::ShowRules(screen);
  } else if (key == "waste1") {
    Waste(step);
  } else if (key == "ruination") {
    TutorialHooks::RingKnockedOutCards(step);
  } else if (key == "exitGame") {
    engine->LeaveGame();
  }
}

// The opponent's dearest pool card, made one gold too dear, becomes its pick.
void GameTutorial1::Waste(TutorialStep& step) {
  // The engine pointer is used unchecked because RuntimeStepSetup, the caller, has already
  // returned if it is null.
  Player* opponent = GameEngine::instance->netPlayer1();
  DrawPool* pool = opponent ? opponent->currentDrawPool.Get() : nullptr;
  if (!pool || step.focusTargets.empty()) return;
  Card* dearest = nullptr;
  // The strict comparison keeps the first card on a tie: costs 5, 8, 8 select the second card.
  for (Card* card : pool->GetCards())
    if (!dearest || card->GetDiscountedCost() > dearest->GetDiscountedCost()) dearest = card;
  if (!dearest) return;
  // Gold is lowered only when the card is affordable. For a card costing 8, the opponent is left
  // with 7; an opponent who is already short keeps its gold, and the card is still chosen.
  if (dearest->CanAfford() && opponent->gold) {
    opponent->gold->Set(nullptr, dearest->GetDiscountedCost() - 1);
    pool->RefreshUI();
  }
  // Points the step's marker at the selected card, so the box and the forced choice below refer to
  // the same one.
  step.focusTargets[0]->draftDirection = pool->GetDirectionOfCard(dearest);
  step.aiCardChoice = dearest->cardID;
}

}  // namespace korvath
