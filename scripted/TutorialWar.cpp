/*
 * Scripts a lesson on combat played on a prepared board. Setup lays down the steps, some waiting
 * for match events such as PRE_COMBAT and others following the step before. The first step's hook
 * places fixed districts and starts combat directly, with no draft before it. Later hooks, looked
 * up by key in RuntimeStepSetup, fill in the current damage, trim the reference picture, ring
 * cards and finally leave the match.
 */
#include "scripted/TutorialWar.h"

#include "cards/Card.h"
#include "cards/District.h"
#include "cards/Player.h"
#include "engine/AnimationManager.h"
#include "engine/GameEngine.h"
#include "platform/runtime/SceneObject.h"
#include "scripted/TutorialHooks.h"
#include "scripted/TutorialScreen.h"

namespace korvath {
namespace {

using T = TutorialTrigger;
using E = TutorialFocusTargetEnum;
using L = TutorialLocationEnum;
using Flag = Tutorial::TutorialFlag;

}  // namespace

TutorialWar::TutorialWar() {
  id = "war";
  name = "War";
  stepNumberOffsetForMetrics = 16000;
  flags[Flag::SIX_CARDS_PER_DISTRICT] = true;
}

// The box closes on DAMAGE_ASSIGNED instead of a tap, so TutorialScreen hides its done button. The
// hook is a setup key, not a post-setup one, because {damage} must be replaced before the box
// copies the content. The step is returned so that callers can adjust it further.
TutorialStep& TutorialWar::AddDamageStep(const std::string& title, const std::string& lead, TutorialTrigger trigger) {
  TutorialStep& step = AddTutorialStep(
      title, lead + GetTapOrClickText(true, false) + " on a card to place \\nthe  {damage}", trigger, false, false);
  step.doneTrigger = T::DAMAGE_ASSIGNED;
  step.runtimeStepSetupKey = "damage";
  ArrowAllDistrictCards();
  return step;
}

// The child index picks the part of the picture to highlight. The hook has to be a post-setup one,
// since the picture it trims does not exist until Show has instantiated it.
TutorialStep& TutorialWar::AddReferenceStep(const std::string& title, const std::string& content, int child,
                                            const std::string& hook) {
  TutorialStep& step = AddTutorialStep(title, content, T::AFTER_PREVIOUS, true, true);
  step.AddFocusTarget(E::REFERENCE_CHILD, 0, Direction::NONE, -1, child);
  step.showTemplate = COMBAT_REFERENCE;
  step.templateLocation = L::MIDDLE_RIGHT;
  step.runtimeStepPostSetupKey = hook;
  return step;
}

void TutorialWar::Setup() {
  // Raised when the script is built, unlike SIX_CARDS_PER_DISTRICT, which holds from construction.
  for (Flag flag : {Flag::HIDE_ECONOMY, Flag::NO_START_ROUND, Flag::END_AFTER_RESTORATION}) flags[flag] = true;
  _settingUpLocation = L::DRAWPOOL_2;

  AddTutorialStep("War",
                  "Let’s learn about War.\\n\\nThe War phase happens in every round, after the Conquer phase.\\n\\n"
                  "During War, each side tries to knock out the other side's cards.",
                  T::PRE_FIRST_ROUND, true, true)
      .runtimeStepPostSetupKey = "setup";
  AddTutorialStep("War", "First, both sides send their attacks over as Damage.", T::PRE_COMBAT, true, true);
  TutorialStep& armor = AddTutorialStep(
      "Armor",
      "This number .d . , called Armor, represents how much Damage a card can absorb before it gets Knocked Out.",
      T::PRE_SACRIFICE, true, true);
  // One target for each of the six slots that the "setup" hook fills for a district; a slot
  // without a card is skipped when the box is shown.
  for (int slot = 0; slot < 6; ++slot) armor.AddFocusTarget(E::DURABILITY, 0, Direction::NONE, slot);
  AddTutorialStep("Assign Damage",
                  "You must decide which of your cards will get hit by all this Damage that your opponent sent at "
                  "you.\\n\\nAny card hit by Damage  .a .  will lose that much Armor  .d .  .",
                  T::AFTER_PREVIOUS, true, true);
  AddReferenceStep("Assign Damage",
                   "If a card still has Armor left, it survives.  Although now it has less Armor for future rounds.", 1,
                   "combat1");
  AddReferenceStep("Damage",
                   "If a card loses all its Armor, it will get Knocked Out.\\n\\nKnocked Out cards can't do anything "
                   "and do NOT score any points.",
                   2, "combat2");
  AddReferenceStep("Damage",
                   "Excess Damage left over after knocking out a card usually just goes away.\\n\\nIt's a good idea to "
                   "put big attacks on smaller armor cards so you can ignore the excess damage.",
                   2, "combat2");
  // RuntimeStepSetup has no branch for this key, so nothing is hidden. The picture thus grows over
  // the steps: "combat1" hides children 2 and 3, "combat2" hides only 3, and here all are visible.
  AddReferenceStep("Damage",
                   "BUT this doesn't work if the Armor is less than half the Damage.  In that case half the Damage "
                   "will split off and still need to be assigned somewhere.",
                   3, "combat3");
  AddDamageStep("Assign Damage",
                "Try to keep all your Culture  .c .  cards alive so they can score points.\\n\\n", T::AFTER_PREVIOUS);

  // How often damage splits or is left to assign depends on the player's choices, so these steps
  // form a group rather than a fixed sequence. The two damage steps set doNotRemove because either
  // may be needed more than once.
  StartBuildingGroup();
  AddDamageStep("Assign Damage", "", T::DAMAGE_TO_ASSIGN).doNotRemove = true;
  AddDamageStep("Split Damage",
                "The Damage split in half because it was assigned to a card with less than half as much Armor. But "
                "sometimes that's the best choice.\\n\\n",
                T::DAMAGE_SPLIT)
      .doNotRemove = true;
  AddTutorialStep("Scoring", "Only surviving cards can score points.", T::PRE_SCORING, true, true);
  FinishBuildingGroup();

  // RingKnockedOutCards gets the step from a setup hook, before Show walks its focus targets,
  // because which cards are knocked out is known only at run time.
  AddTutorialStep("Ruination",
                  "This is the sad part.  At the end of the round, ONE of your Knocked Out cards (chosen randomly) gets "
                  "permanently Ruined.  It will lose its abilities and most of its stats.",
                  T::PRE_RUINATION, true, true)
      .runtimeStepSetupKey = "ruination";
  AddTutorialStep("Restoration",
                  "The rest of your Knocked Out cards get restored, but with one less Armor  .d .  , and without any "
                  "bonuses they may have gained.",
                  T::PRE_RESTORATION, true, true);
  AddTutorialStep("Permanent Damage", "Cards that were not Knocked Out stay damaged.  They do not automatically heal.",
                  T::POST_RESTORATION, true, true);
  AddTutorialStep("Sacrificing",
                  "Remember that anytime a card gets Knocked Out, there is a risk it will get permanently Ruined.",
                  T::AFTER_PREVIOUS, true, true);
  AddTutorialStep("Continue", "Play the last tutorial to learn about resources, income and taxes.", T::AFTER_PREVIOUS,
                  true, true);
  AddTutorialStep("", "", T::AFTER_PREVIOUS, true, true).runtimeStepPostSetupKey = "exitGame";
}

// Starts again from originalContent each time, because a step marked doNotRemove can be shown
// repeatedly. With damage 5 and later 3, the text reads .a5. and then .a3.; editing the previous
// content would find no placeholder the second time. The 8 is the length of {damage}, and a value
// below 1 leaves the content as it was.
void TutorialWar::FillDamage(TutorialStep& step, int damage) {
  if (damage < 1) return;
  step.content = step.originalContent;
  size_t at = step.content.find("{damage}");
  if (at != std::string::npos) step.content.replace(at, 8, ".a" + std::to_string(damage) + ".");
}

void TutorialWar::RuntimeStepSetup(TutorialStep& step, const std::string& key, TutorialScreen& screen) {
  GameEngine* engine = GameEngine::instance;
  if (!engine) return;
  if (key == "setup") {
    TutorialHooks::ShowResourcePools(false);
    TutorialHooks::SetRivals(2, 11);
    if (Player* local = engine->netPlayer0())
      TutorialHooks::PlacePresetCards(
          *local, {"stonewall", "holyknights", "leviathans", "warriorpoets", "theatre", "grandcauseway"});
    if (Player* opponent = engine->netPlayer1())
      TutorialHooks::PlacePresetCards(
          *opponent, {"warelephants", "phalanx", "holyknights", "theatre", "theatre", "grandcauseway"});
    // Laid out after both sides have their cards and before combat starts, so that combat begins
    // on a finished board.
    TutorialHooks::LayOutDistricts();
    engine->ShowOrHideDrawAreaMask(true, false);
    engine->StartCombat(AnimationManager::GetNewRootAction());
  } else if (key == "combat1") {
    TutorialHooks::HidePictureChildren(screen, {2, 3});
  } else if (key == "combat2") {
    TutorialHooks::HidePictureChildren(screen, {3});
  } else if (key == "damage") {
    Player* local = engine->netPlayer0();
    // The -1 stands for a missing local player and makes FillDamage return without touching the
    // text.
    FillDamage(step, local ? local->GetCurrentDamageValue() : -1);
  } else if (key == "ruination") {
    TutorialHooks::RingKnockedOutCards(step);
  } else if (key == "exitGame") {
    engine->LeaveGame();
  }
}

}  // namespace korvath
