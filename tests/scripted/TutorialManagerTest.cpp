// The manager and its box in the match scene: which trigger shows or removes which box, groups,
// chains, input and the action tree while a box is up.
#include <gtest/gtest.h>

#include "TutorialScene.h"
#include "engine/AnimationManager.h"
#include "cards/Player.h"
#include "engine/GameEngine.h"
#include "engine/NetworkPlayer.h"
#include "platform/runtime/Log.h"
#include "scripted/TutorialScreen.h"

using namespace korvath;
using namespace korvath::tutorialtest;
using T = TutorialTrigger;

namespace {

// Drives the tutorial manager with tiny scripts and checks which box is up after each trigger or
// tap. A test hands Run() a lambda that adds steps, the manager starts the tutorial, and Fire(),
// Tap() and Shown() then act on it and read the result. Steps leave tutorialData as they are
// shown, so the order of adding them decides what can come next. The last test instead plays the
// economy tutorial in a real match.
class ScriptedTutorial : public Tutorial {
 public:
  // Must be set before the manager gets the tutorial: Setup() calls it unchecked, and an empty
  // std::function throws.
  std::function<void(ScriptedTutorial&)> build;
  std::vector<std::string> hooksRun;
  void Setup() override { build(*this); }
  void RuntimeStepSetup(TutorialStep& step, const std::string& key, TutorialScreen&) override {
    hooksRun.push_back(key + ":" + step.title);
  }
  // With holds true the box takes input and a tap removes it. With false, taps do nothing and the
  // step needs a doneTrigger to go away.
  TutorialStep& Step(const std::string& title, T trigger, bool holds = true) {
    return AddTutorialStep(title, title, trigger, holds, holds);
  }
  using Tutorial::FinishBuildingGroup;
  using Tutorial::StartBuildingGroup;
};

class TutorialManagerTest : public ::testing::Test {
 protected:
  void Run(std::function<void(ScriptedTutorial&)> build) {
    tutorial.build = std::move(build);
    scene.manager().SetCurrentTutorial(&tutorial);
    scene.manager().StartCurrentTutorial();
  }
  // An empty result means either no box or a box without a title, so tests with untitled steps
  // also look at currentScreen().
  std::string Shown() const {
    TutorialScreen* screen = scene.manager().currentScreen();
    return screen ? screen->step->title : "";
  }
  // Needs a box on screen, as the pointer is not checked.
  void Tap() { scene.manager().currentScreen()->OnClick(); }
  void Fire(T trigger) { scene.manager().TriggerTutorial(trigger); }

  SaveFolder save;
  TutorialScene scene;
  ScriptedTutorial tutorial;
};

}  // namespace

TEST_F(TutorialManagerTest, TriggersShowTheHeadStepOnlyAndTapsRunTheChain) {
  Run([](ScriptedTutorial& t) {
    t.Step("A", T::READY_TO_DRAFT);
    t.Step("B", T::AFTER_PREVIOUS);
    t.Step("C", T::READY_TO_DRAFT);
  });
  Fire(T::PRE_COMBAT);
  EXPECT_EQ(Shown(), "");
  Fire(T::READY_TO_DRAFT);
  EXPECT_EQ(Shown(), "A");  // C waits behind B, though it has the same trigger
  EXPECT_TRUE(scene.manager().HandleInput());
  EXPECT_TRUE(AnimationManager::instance->paused);
  Fire(T::READY_TO_DRAFT);
  EXPECT_EQ(Shown(), "A");  // a box up with a chained step is never replaced
  Tap();
  EXPECT_EQ(Shown(), "B");
  // Ends the chain: C has a trigger of its own, so closing B does not bring it up.
  Tap();
  EXPECT_EQ(Shown(), "");
  EXPECT_FALSE(AnimationManager::instance->paused);
  EXPECT_FALSE(scene.manager().HandleInput());
  Fire(T::READY_TO_DRAFT);
  EXPECT_EQ(Shown(), "C");
}

TEST_F(TutorialManagerTest, DoneTriggersAndImmediateBoxes) {
  Run([](ScriptedTutorial& t) {
    TutorialStep& pick = t.Step("Pick", T::READY_TO_DRAFT, false);
    pick.doneTrigger = T::ANY_CARD_DRAFTED;
    TutorialStep& hook = t.Step("", T::PRE_COMBAT, false);
    hook.doneTrigger = T::IMMEDIATE;
    hook.runtimeStepPostSetupKey = "hook";
  });
  Fire(T::READY_TO_DRAFT);
  EXPECT_EQ(Shown(), "Pick");
  EXPECT_FALSE(scene.manager().HandleInput());  // the pick itself removes it
  Tap();
  EXPECT_EQ(Shown(), "Pick");
  Fire(T::ANY_CARD_DRAFTED);
  EXPECT_EQ(Shown(), "");
  // Shows the step directly, without its PRE_COMBAT trigger. Pick has already left the script, so
  // the hook step is in front; the cast is needed because the script holds groups as well as
  // steps.
  scene.manager().TriggerTutorialStep(std::dynamic_pointer_cast<TutorialStep>(tutorial.tutorialData.front()));
  EXPECT_EQ(Shown(), "");  // shown, and taken away by nothing yet...
  // Exactly one entry: Pick has no key and so ran no hook, and the missing title leaves nothing
  // after the colon.
  EXPECT_EQ(tutorial.hooksRun, std::vector<std::string>{"hook:"});
  EXPECT_TRUE(scene.manager().currentScreen());
  Fire(T::PRE_SCORING);  // ...until the first trigger after it
  EXPECT_FALSE(scene.manager().currentScreen());
}

TEST_F(TutorialManagerTest, GroupsRepeatTheirKeptStepsAndEndWithAnOrdinaryOne) {
  Run([](ScriptedTutorial& t) {
    t.StartBuildingGroup();
    TutorialStep& again = t.Step("Again", T::DAMAGE_TO_ASSIGN, false);
    again.doneTrigger = T::DAMAGE_ASSIGNED;
    // Keeps the step in its group after it was shown, so the same trigger can bring it back any
    // number of times.
    again.doNotRemove = true;
    t.Step("End", T::PRE_SCORING);
    t.FinishBuildingGroup();
    t.Step("After", T::AFTER_PREVIOUS);
  });
  for (int i = 0; i < 3; ++i) {
    Fire(T::DAMAGE_TO_ASSIGN);
    EXPECT_EQ(Shown(), "Again");
    Fire(T::DAMAGE_ASSIGNED);
    EXPECT_EQ(Shown(), "");
  }
  // A group counts as one entry, so the script holds the group and After, even after three rounds.
  EXPECT_EQ(tutorial.tutorialData.size(), 2u);
  Fire(T::PRE_SCORING);
  EXPECT_EQ(Shown(), "End");
  // Showing End, which is not kept, already takes the whole group out of the script, before the
  // box is tapped.
  EXPECT_EQ(tutorial.tutorialData.size(), 1u);
  Tap();
  EXPECT_EQ(Shown(), "After");  // the step chained to the group follows its last box
}

TEST_F(TutorialManagerTest, StoppingRemovesTheBoxAndIgnoresTriggers) {
  Run([](ScriptedTutorial& t) {
    t.Step("A", T::READY_TO_DRAFT);
    t.Step("B", T::AFTER_PREVIOUS);
  });
  Fire(T::READY_TO_DRAFT);
  scene.manager().StopTutorial();
  EXPECT_EQ(Shown(), "");  // and B does not follow
  Fire(T::USER_TUTORIAL_SET);
  EXPECT_EQ(Shown(), "");
  // B is still in the script, so the silence above comes from the stop and not from a lack of
  // steps.
  EXPECT_EQ(tutorial.tutorialData.size(), 1u);
  EXPECT_FALSE(AnimationManager::instance->paused);
}

TEST_F(TutorialManagerTest, ABoxGivesBackOnlyTheInputItSuspended) {
  Run([](ScriptedTutorial& t) {
    t.Step("A", T::READY_TO_DRAFT);
    t.Step("B", T::PRE_COMBAT);
  });
  GameEngine& engine = scene.match->match().engine();
  // Opens input first, so that box A is what suspends it and its tap has something to give back.
  engine.AcceptInput();
  Fire(T::READY_TO_DRAFT);
  EXPECT_TRUE(engine.inputShouldBeQueued());
  Tap();
  EXPECT_FALSE(engine.inputShouldBeQueued());
  engine.SuspendInput();
  Fire(T::PRE_COMBAT);
  Tap();
  EXPECT_TRUE(engine.inputShouldBeQueued());  // suspended before the box, so still suspended
}

// A step that cannot be shown is not lost: it stays in the script, and a later trigger shows it.
TEST_F(TutorialManagerTest, AStepRefusedWhileAChainIsUpStaysInTheScript) {
  Run([](ScriptedTutorial& t) {
    t.Step("A", T::READY_TO_DRAFT);
    t.Step("B", T::AFTER_PREVIOUS);
    t.Step("C", T::PRE_COMBAT);
  });
  std::vector<std::string> errors;
  // The callback writes to a local vector, so it has to be removed before the test ends. It
  // filters on the message because other log lines may pass through.
  int callback = Log::AddCallback([&](LogLevel, const std::string& message, const std::string&) {
    if (message.find("Cannot show new screen") != std::string::npos) errors.push_back(message);
  });
  Fire(T::READY_TO_DRAFT);
  auto c = std::dynamic_pointer_cast<TutorialStep>(tutorial.tutorialData.back());
  // Bypasses the triggers to ask for C while A is up with B chained behind it, which the manager
  // must refuse.
  scene.manager().TriggerTutorialStep(c);
  Log::RemoveCallback(callback);
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(errors[0].find("Cannot show new screen with currently active screen that has a next screen attached A"),
            std::string::npos);
  EXPECT_EQ(Shown(), "A");
  EXPECT_EQ(tutorial.tutorialData.back(), c);
  // The first tap moves from A to B and the second closes B; with the chain over, C's trigger can
  // show it.
  Tap();
  Tap();
  Fire(T::PRE_COMBAT);
  EXPECT_EQ(Shown(), "C");
}

// Behind a box that waits for a tap, the player's moves are dropped; the script's own go through.
TEST(TutorialInputTest, UnforcedMovesAreDroppedBehindATapBox) {
  SaveFolder save;
  TutorialScene scene("economy");
  scene.match->Start();
  GameEngine& engine = scene.match->match().engine();
  // Waits up to 200 frames for a box to be up while cards are being placed; both must hold at
  // once.
  for (int i = 0; i < 200 && !(scene.manager().currentScreen() && engine.state == StateEnum::STATE_PLACING); ++i) {
    // Taps away only the opening box. Any later box stays up, since the test needs one in place
    // when the move is sent.
    if (TutorialScreen* box = scene.manager().currentScreen(); box && box->step->title == "Economy" &&
                                                              box->step->trigger == TutorialTrigger::PRE_FIRST_ROUND)
      box->OnClick();
    scene.RunFrames(1);
  }
  ASSERT_TRUE(scene.manager().HandleInput()) << "no tap box up while drafting";
  Player* local = engine.GetLocalPlayer();
  // Taken just before the move, since the match may already have logged entries of its own.
  const int before = engine.replayLog.Count();
  local->GetNetworkPlayer()->SendData(NetworkPlayer::CreateRemoteCallData(RemoteCallType::TYPE_SWIPE, Direction::UP, 0),
                                      false);
  // Gives the move a frame in which it could take effect, so the checks below do not pass merely
  // by looking too early.
  scene.RunFrames(1);
  EXPECT_EQ(engine.replayLog.Count(), before);
  EXPECT_EQ(local->pendingCardSelection, Direction::NONE);
}
