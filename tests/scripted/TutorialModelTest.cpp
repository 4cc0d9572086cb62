// The script records and the builder: flags, the tap word, chaining, groups and the arrows.
#include <gtest/gtest.h>

#include "scripted/GameTutorial1.h"
#include "scripted/Tutorial.h"
#include "scripted/TutorialAdvanced.h"
#include "scripted/TutorialBasics.h"
#include "scripted/TutorialBasicsMerged.h"
#include "scripted/TutorialEconomy.h"
#include "scripted/TutorialHooks.h"
#include "scripted/TutorialOverview.h"
#include "scripted/TutorialWar.h"

using namespace korvath;
using T = TutorialTrigger;
using Flag = Tutorial::TutorialFlag;

namespace {

// A script built by the test through the builder.
class BuiltTutorial : public Tutorial {
 public:
  // Begin() reaches this through Setup(), so a test assigns it before calling Begin(). Left empty
  // it adds no steps; the check in Setup() matters because calling an empty std::function throws
  // std::bad_function_call.
  std::function<void(BuiltTutorial&)> build;
  void Setup() override {
    if (build) build(*this);
  }
  using Tutorial::AddTapADifferentCardSteps;
  using Tutorial::AddTutorialStep;
  using Tutorial::ArrowAllDistrictCards;
  using Tutorial::ArrowAllDrawCards;
  using Tutorial::FinishBuildingGroup;
  using Tutorial::GetLastStep;
  using Tutorial::StartBuildingGroup;
};

// Throws rather than returning something unusable: at() for an index past the end, and the
// reference cast for an entry that is a group. Groups are therefore cast by pointer in the tests
// below.
TutorialStep& StepAt(Tutorial& tutorial, size_t index) {
  return dynamic_cast<TutorialStep&>(*tutorial.tutorialData.at(index));
}

}  // namespace

TEST(TutorialModelTest, TapWordAndFlags) {
  struct Case {
    bool capitalize, ing;
    const char* text;
  };
  for (Case c : {Case{true, false, "Tap"}, Case{false, false, "tap"}, Case{false, true, "tapping"},
                 Case{true, true, "Tapping"}})
    EXPECT_EQ(Tutorial::GetTapOrClickText(c.capitalize, c.ing), c.text);

  BuiltTutorial tutorial;
  EXPECT_FALSE(tutorial.FlagSet(Flag::HIDE_WAR));  // never set
  // A flag stored as false has to read the same as one that was never stored, so FlagSet must look
  // at the value and not only at whether the key exists.
  tutorial.flags[Flag::HIDE_WAR] = false;
  EXPECT_FALSE(tutorial.FlagSet(Flag::HIDE_WAR));
  tutorial.flags[Flag::HIDE_WAR] = true;
  EXPECT_TRUE(tutorial.FlagSet(Flag::HIDE_WAR));
}

TEST(TutorialModelTest, ChainsGroupsAndArrows) {
  BuiltTutorial tutorial;
  tutorial.build = [](BuiltTutorial& t) {
    t.AddTutorialStep("A", "a", T::READY_TO_DRAFT, true, true);
    t.AddTutorialStep("B", "b", T::AFTER_PREVIOUS, true, true);
    // The arrows go to the step added last, here B, which ends up with 8 focus targets.
    t.ArrowAllDistrictCards();
    t.StartBuildingGroup();
    t.AddTutorialStep("G1", "g", T::DAMAGE_SPLIT, false, false);
    // Adds two steps to the open group, so with G1 it holds three: one chained to G1 and one that
    // waits for the trigger passed in.
    t.AddTapADifferentCardSteps(T::TOP_DRAFT_CARD_TAPPED);
    t.FinishBuildingGroup();
    // The group is closed by now, so the previous entry is the group as a whole and not the last
    // step inside it.
    t.AddTutorialStep("C", "c", T::AFTER_PREVIOUS, true, true);
    t.ArrowAllDrawCards();
  };
  tutorial.Begin();
  ASSERT_EQ(tutorial.tutorialData.size(), 4u);  // A, B, the group, C
  // AFTER_PREVIOUS is resolved while building: the earlier entry gets a pointer to the one that
  // follows it.
  EXPECT_EQ(StepAt(tutorial, 0).triggerWhenComplete, tutorial.tutorialData[1]);
  EXPECT_EQ(StepAt(tutorial, 1).focusTargets.size(), 8u);
  auto group = std::dynamic_pointer_cast<TutorialGroup>(tutorial.tutorialData[2]);
  ASSERT_TRUE(group);
  ASSERT_EQ(group->steps.size(), 3u);
  EXPECT_EQ(group->steps[0]->triggerWhenComplete, group->steps[1]);  // the chained "Tap a different card"
  // Index 0 is G1 itself; 1 and 2 are the pair made by the single AddTapADifferentCardSteps call,
  // alike in text, doNotRemove and done trigger.
  for (size_t i : {1u, 2u}) {
    EXPECT_EQ(group->steps[i]->content, "Tap a different card now.");
    EXPECT_TRUE(group->steps[i]->doNotRemove);
    EXPECT_EQ(group->steps[i]->doneTrigger, T::ANY_DRAFT_CARD_TAPPED);
  }
  EXPECT_EQ(group->steps[2]->trigger, T::TOP_DRAFT_CARD_TAPPED);
  EXPECT_EQ(group->triggerWhenComplete, tutorial.tutorialData[3]);  // chained to the group itself
  const auto& arrows = StepAt(tutorial, 3).focusTargets;
  ASSERT_EQ(arrows.size(), 4u);
  EXPECT_EQ(arrows[0]->draftDirection, Direction::LEFT);
  EXPECT_EQ(arrows[3]->draftDirection, Direction::DOWN);
  EXPECT_TRUE(arrows[0]->arrowNotRing);
}

TEST(TutorialModelTest, AScriptThatChainsToNothingIsAbandoned) {
  BuiltTutorial tutorial;
  tutorial.build = [](BuiltTutorial& t) { t.AddTutorialStep("A", "a", T::AFTER_PREVIOUS, true, true); };
  // The first step of a script has no earlier entry to be chained from, so Begin() throws instead
  // of leaving a step that could never be triggered.
  EXPECT_ANY_THROW(tutorial.Begin());
  tutorial.build = [](BuiltTutorial& t) {
    // A group that was just opened holds no step yet, so there is no last step to return.
    t.StartBuildingGroup();
    t.GetLastStep();
  };
  EXPECT_ANY_THROW(tutorial.Begin());
}

// Each run starts with the constructor's and Setup's flags only.
TEST(TutorialModelTest, FlagsAreRebuiltAtEveryRun) {
  TutorialBasicsMerged basics;
  basics.Begin();
  // The two flags are flipped in opposite directions on purpose. A Begin() that only set its own
  // flags again would repair END_AFTER_SCORING but leave END_AFTER_CONQUESTS on, so the old values
  // have to be dropped first.
  basics.flags[Flag::END_AFTER_CONQUESTS] = true;  // as the hook "reset1" does
  basics.flags[Flag::END_AFTER_SCORING] = false;
  // Emptied by hand, so the 43 entries counted at the end come from the second run alone.
  basics.tutorialData.clear();
  basics.Begin();
  EXPECT_FALSE(basics.FlagSet(Flag::END_AFTER_CONQUESTS));
  for (Flag flag : {Flag::SIX_CARDS_PER_DISTRICT, Flag::HIDE_ECONOMY, Flag::HIDE_WAR, Flag::HIDE_SKILLS,
                    Flag::END_AFTER_SCORING, Flag::NO_START_ROUND})
    EXPECT_TRUE(basics.FlagSet(flag));
  EXPECT_EQ(basics.tutorialData.size(), 43u);
}

TEST(TutorialModelTest, TheLiveScripts) {
  struct Case {
    std::unique_ptr<Tutorial> tutorial;
    const char *id, *name;
    int offset;
    size_t entries;
  };
  // The entry count also decides the first step's metric, which counts down to the offset: 43
  // entries over 18000 start at 18042, 16 over 16000 at 16015 and 12 over 15000 at 15011, as the
  // play tests expect. Adding or removing an entry changes the numbers in both places.
  Case cases[] = {{std::make_unique<TutorialBasicsMerged>(), "basicsMerged", "Basics", 18000, 43},
                  {std::make_unique<TutorialWar>(), "war", "War", 16000, 16},
                  {std::make_unique<TutorialEconomy>(), "economy", "Economy", 15000, 12}};
  // Taken by reference, since a Case owns its script through a unique_ptr and cannot be copied.
  for (Case& c : cases) {
    SCOPED_TRACE(c.id);
    c.tutorial->Begin();
    EXPECT_EQ(c.tutorial->id, c.id);
    EXPECT_EQ(c.tutorial->name, c.name);
    EXPECT_EQ(c.tutorial->stepNumberOffsetForMetrics, c.offset);
    EXPECT_EQ(c.tutorial->tutorialData.size(), c.entries);
    EXPECT_TRUE(c.tutorial->FlagSet(Flag::SIX_CARDS_PER_DISTRICT));
  }
}

TEST(TutorialModelTest, ScoreVerdicts) {
  struct Case {
    int local, opponent;
    const char* verdict;
  };
  // The higher score is named first whoever holds it, so 5 against 7 reads "7 to 5". The tie text
  // uses neither the scores nor the phrase passed as third argument.
  for (Case c : {Case{5, 7, "Looks like your opponent won this round 7 to 5, but that's okay."},
                 Case{6, 6, "Looks like a tie score so far!"},
                 Case{9, 4, "Congratulations, you won this round 9 to 4!"}})
    EXPECT_EQ(TutorialHooks::ScoreVerdict(c.local, c.opponent, "this round"), c.verdict);
}

TEST(TutorialModelTest, TheDamagePromptNamesTheDamageWaiting) {
  TutorialStep step;
  // FillDamage reads originalContent and writes content. Replacing inside content would work only
  // once, because the first fill removes the {damage} mark that the second one needs.
  step.content = step.originalContent = "Tap on a card to place \\nthe  {damage}";
  TutorialWar::FillDamage(step, 5);
  EXPECT_EQ(step.content, "Tap on a card to place \\nthe  .a5.");
  TutorialWar::FillDamage(step, 3);  // filled again from the scripted text
  EXPECT_EQ(step.content, "Tap on a card to place \\nthe  .a3.");
  // A negative amount keeps the last filled text, .a3. here, and does not bring the mark back.
  TutorialWar::FillDamage(step, -1);  // nothing waits: the text stays
  EXPECT_EQ(step.content, "Tap on a card to place \\nthe  .a3.");
}

// The scripts nothing starts: built like the live ones, their sizes and flags as designed.
TEST(TutorialModelTest, TheUnstartedScripts) {
  struct Case {
    std::unique_ptr<Tutorial> tutorial;
    const char *id, *name;
    int offset;
    size_t steps, groups;
    std::vector<Flag> flags;
  };
  Case cases[] = {
      {std::make_unique<GameTutorial1>(), "full", "Full", 5000, 74, 3, {}},
      {std::make_unique<TutorialBasics>(), "basics", "Basics I", 18000, 23, 0,
       {Flag::SIX_CARDS_PER_DISTRICT, Flag::HIDE_ECONOMY, Flag::HIDE_WAR, Flag::HIDE_SKILLS, Flag::END_AFTER_SCORING,
        Flag::NO_START_ROUND}},
      {std::make_unique<TutorialAdvanced>(), "advanced", "Basics II", 17000, 27, 0,
       {Flag::SIX_CARDS_PER_DISTRICT, Flag::HIDE_ECONOMY, Flag::HIDE_WAR, Flag::HIDE_SKILLS, Flag::END_AFTER_CONQUESTS,
        Flag::END_AFTER_REFILL_DISTRICT, Flag::NO_START_ROUND}},
      {std::make_unique<TutorialOverview>(), "overview", "Overview", 19000, 5, 0, {Flag::AUDIO_BUTTONS, Flag::NO_START_ROUND}},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.id);
    c.tutorial->Begin();
    EXPECT_EQ(c.tutorial->id, c.id);
    EXPECT_EQ(c.tutorial->name, c.name);
    EXPECT_EQ(c.tutorial->stepNumberOffsetForMetrics, c.offset);
    // Unlike the live scripts' entry count, a group adds the steps inside it and not itself, so
    // "full" has 74 steps with those of its 3 groups included.
    size_t steps = 0, groups = 0;
    for (const auto& entry : c.tutorial->tutorialData)
      if (auto group = std::dynamic_pointer_cast<TutorialGroup>(entry)) {
        ++groups;
        steps += group->steps.size();
      } else {
        ++steps;
      }
    EXPECT_EQ(steps, c.steps);
    EXPECT_EQ(groups, c.groups);
    size_t set = 0;
    for (Flag flag : c.flags) set += c.tutorial->FlagSet(flag);
    EXPECT_EQ(set, c.flags.size());
    // The first count shows that the listed flags are on, this one that no others are. With a
    // third flag on, "overview" would still give 2 above but 3 here.
    size_t all = 0;
    for (const auto& [flag, on] : c.tutorial->flags) all += on;
    EXPECT_EQ(all, c.flags.size());
    // The last box leaves the match.
    auto last = std::dynamic_pointer_cast<TutorialStep>(c.tutorial->tutorialData.back());
    // The cast gives null when the script ends in a group, so this check has to come before the
    // key is read.
    ASSERT_TRUE(last);
    EXPECT_EQ(last->runtimeStepPostSetupKey, "exitGame");
  }
}
