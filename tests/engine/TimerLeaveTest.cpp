/*
 * Leaves a match by each road the player has and tests what the engine does with it. In an
 * ordinary match LeaveGame closes the pause dialog, marks the game as forfeiting and logs the
 * leave. In a tutorial it stops the tutorial instead, drops the pending actions and, after a first
 * completion, books it through the backend behind a saving dialog. The console fixtures must set
 * the current console before the engine is set up, because the commands are registered at that
 * point.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/PauseDialog.h"
#include "platform/console/DevConsole.h"
#include "platform/ui/Button.h"
#include "presentation/DialogManager.h"
#include "presentation/DialogTemplates.h"
#include "metagame/LocalStorageManager.h"
#include "services/BackendClient.h"
#include "tests/engine/InputRoadFixture.h"
#include "tests/engine/TimerFixture.h"

using namespace korvath;

namespace {

// Builds the least a pause dialog needs here. The label sits on a child of the button, where the
// tests look it up to read the text the engine wrote.
PauseDialog* MakePauseDialog(Runtime& rt) {
  SceneObject* object = rt.CreateObject("Pause");
  auto* dialog = object->AddComponent<PauseDialog>();
  SceneObject* quit = object->CreateChild("Quit");
  dialog->quitButton = quit->AddComponent<Button>();
  quit->CreateChild("Label")->AddComponent<Text>();
  return dialog;
}

class ForfeitTest : public korvath::testing::InputRoadFixture {};

TEST_F(ForfeitTest, TheLeaveGoesOutEvenWhileInputIsBlocked) {
  StartOfflineMatch();
  engine->pauseDialog = MakePauseDialog(rt);
  engine->AcceptInput();
  // Catching up with the server blocks the player's input, although AcceptInput has just opened
  // it. The leave must get through all the same.
  engine->catchingUpToServer = true;
  engine->LeaveGame();
  EXPECT_FALSE(engine->pauseDialog->gameObject().activeSelf());
  EXPECT_TRUE(AnimationManager::FORFEITING);
  // The leave is counted once and for one side only.
  EXPECT_EQ(top()->leaves, 1);
  EXPECT_EQ(bottom()->leaves, 0);
  EXPECT_EQ(LoggedTypes().back(), RemoteCallType::TYPE_LEFT_GAME);
}

TEST_F(ForfeitTest, QuitButtonLabelByKindOfMatch) {
  engine->pauseDialog = MakePauseDialog(rt);
  // Looked up before the match starts, so the text read afterwards was written to this same label
  // by the start.
  Text* label = engine->pauseDialog->quitButton->gameObject().GetComponentInChildren<Text>(true);
  StartOfflineMatch();
  EXPECT_EQ(label->text, "Forfeit");
}

class ConsoleLeaveTest : public TimerFixture {
 protected:
  void SetUp() override {
    // Has to come before the base SetUp, which creates the engine that registers its commands on
    // the current console.
    DevConsole::SetCurrent(&console);
    TimerFixture::SetUp();
    console.SetDeveloperMode(true);
    menu->isOfflineGame = true;
  }
  void TearDown() override {
    // The reverse order of SetUp: the engine goes first, then the pointer to the console. The
    // console is a member of this class and would otherwise be destroyed while still current.
    TimerFixture::TearDown();
    DevConsole::SetCurrent(nullptr);
  }
  DevConsole console;
};

TEST_F(ConsoleLeaveTest, TheConsoleCommandLeavesTheMatch) {
  EXPECT_TRUE(console.Execute("LeaveGame"));
  EXPECT_TRUE(AnimationManager::FORFEITING);
}

class TutorialLeaveTest : public TimerFixture {
 protected:
  void SetUp() override {
    TimerFixture::SetUp();
    // The dialog manager opens its dialogs from these registered templates, so they must exist
    // before a leave shows one.
    DialogTemplates::Register(rt);
    dialogs = rt.CreateObject("Dialogs")->AddComponent<DialogManager>();
    dialogs->dialogTemplate = DialogTemplates::TWO_BUTTON;
    dialogs->dialog3Template = DialogTemplates::THREE_BUTTON;
    dialogs->gameDialogsParent = rt.CreateObject("GameDialogs");
    tutorial.id = "basics";
    // The manager works on the fixture's own tutorial, so a test can add or clear steps in place
    // and the next leave sees them.
    tutorials->SetCurrentTutorial(&tutorial);
  }

  DialogManager* dialogs = nullptr;
  Tutorial tutorial;
};

// The first three flags set up the case and the last two are the expected outcome. Without a
// backend the booking has nobody to answer it and fails.
struct TutorialLeaveCase {
  const char* name;
  bool stepsLeft;
  bool completedBefore;
  bool backend;
  bool pendingReward;
  bool savingShown;
};

TEST_F(TutorialLeaveTest, BooksAFirstCompletionBeforeTheEnd) {
  // Only a finished tutorial that was not completed before is booked, and only a booking shows the
  // saving dialog. A failed booking still opens and closes that dialog, but gives no completion
  // and no reward.
  const TutorialLeaveCase cases[] = {
      {"steps left", true, false, true, false, false},
      {"finished", false, false, true, true, true},
      {"finished again", false, true, true, false, false},
      {"booking fails", false, false, false, false, true},
  };
  for (const TutorialLeaveCase& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject* backend = c.backend ? rt.CreateObject("Backend") : nullptr;
    if (backend) {
      // Offline, the booking goes through the local save's twin.
      backend->AddComponent<BackendClient>();
      backend->AddComponent<LocalStorageManager>();
    }
    // An empty step list means the tutorial has been played to its end; one entry stands for steps
    // left.
    tutorial.tutorialData.clear();
    if (c.stepsLeft) tutorial.tutorialData.push_back(std::make_shared<TutorialData>());
    menu->user.tutorialsCompleted.clear();
    if (c.completedBefore) menu->user.tutorialsCompleted.push_back("basics");
    // Left over from the previous case; the expectations on both flags would otherwise hold
    // without the leave doing anything.
    tutorials->stopping = tutorials->hasPendingReward = false;
    // Gives the leave a pending chain to drop, so that the empty list expected below means
    // something.
    AnimationManager::AddPause(5, AnimationManager::GetNewRootAction());

    engine->LeaveGame();
    EXPECT_TRUE(tutorials->stopping);
    EXPECT_TRUE(animations->rootPendingActions().empty());  // every pending chain is dropped
    EXPECT_FALSE(AnimationManager::FORFEITING);             // nothing goes to a peer
    EXPECT_EQ(tutorials->hasPendingReward, c.pendingReward);
    // Completed if it was before, or if it was finished and a backend could book it. For "booking
    // fails" that is false or (false and true), so it stays open.
    EXPECT_EQ(menu->user.CompletedTutorial("basics"), c.completedBefore || (c.backend && !c.stepsLeft));
    // The saving dialog was opened, and closed once the booking was answered.
    std::vector<SceneObject*> opened = dialogs->gameDialogsParent->Children();
    EXPECT_EQ(opened.size(), c.savingShown ? 1u : 0u);
    // A destroyed dialog is still listed under its parent within the same frame, which is how the
    // test can see that it was opened at all.
    for (SceneObject* dialog : opened) EXPECT_TRUE(dialog->destroyed());
    EXPECT_FALSE(dialogs->lastSavingDialog);
    if (backend) rt.Destroy(backend);
    // Lets the destroyed objects go, so that the next case counts its dialogs from zero.
    host.RunFrame();
  }
}

class TutorialCheatTest : public TutorialLeaveTest {
 protected:
  void SetUp() override {
    // TutorialLeaveTest::SetUp creates the engine, so the console has to be current before that
    // call.
    DevConsole::SetCurrent(&console);  // the engine registers its commands on it
    TutorialLeaveTest::SetUp();
  }
  void TearDown() override {
    TutorialLeaveTest::TearDown();
    DevConsole::SetCurrent(nullptr);
  }
  DevConsole console;
};

TEST_F(TutorialCheatTest, TheCheatCompletesTheRunningTutorial) {
  console.SetDeveloperMode(true);
  menu->isOfflineGame = true;
  SceneObject* backend = rt.CreateObject("Backend");
  backend->AddComponent<BackendClient>();
  backend->AddComponent<LocalStorageManager>();  // offline, the booking goes through the local twin
  tutorial.tutorialData.push_back(std::make_shared<TutorialData>());  // steps left to play
  EXPECT_TRUE(console.Execute("CompleteTutorialCheat"));
  // The cheat removes the remaining steps and then leaves. The leave finds a finished tutorial and
  // books it like one played to the end.
  EXPECT_TRUE(tutorial.tutorialData.empty());
  EXPECT_TRUE(tutorials->stopping);
  EXPECT_TRUE(menu->user.CompletedTutorial("basics"));  // booked as a finished tutorial
  EXPECT_TRUE(tutorials->hasPendingReward);
}

TEST_F(TutorialLeaveTest, QuitButtonReadsQuitInATutorial) {
  engine->pauseDialog = MakePauseDialog(rt);
  // Starting the game writes the label; in a tutorial there is no opponent to forfeit to.
  engine->StartGame();
  EXPECT_EQ(engine->pauseDialog->quitButton->gameObject().GetComponentInChildren<Text>(true)->text, "Quit");
}

}  // namespace
