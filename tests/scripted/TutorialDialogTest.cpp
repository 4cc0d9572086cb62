// The tutorial menu: its buttons in the manager's order with their marks, and its close button.
#include <gtest/gtest.h>

#include <algorithm>

#include "TutorialScene.h"
#include "cards/Card.h"
#include "cards/Stat.h"
#include "platform/runtime/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "presentation/FilterButton.h"
#include "scripted/TutorialDialog.h"
#include "shell/MainMenuManager.h"

using namespace korvath;
using namespace korvath::tutorialtest;

namespace {

// What a button shows: "coins", "check" or "lock", and whether it can be clicked.
struct Mark {
  std::string label, mark;
  bool clickable;
  bool operator==(const Mark&) const = default;
  // GoogleTest finds this by argument-dependent lookup, so a failed comparison prints marks such
  // as War:lock:locked.
  friend void PrintTo(const Mark& m, std::ostream* os) { *os << m.label << ":" << m.mark << (m.clickable ? "" : ":locked"); }
};

std::vector<Mark> Marks(TutorialDialog& dialog) {
  std::vector<Mark> marks;
  for (auto& [button, tutorial] : dialog.tutorialForButton) {
    FilterButton* filter = button->gameObject().GetComponentInChildren<FilterButton>(true);
    Stat* coins = button->gameObject().GetComponentInChildren<Stat>(false);
    // Coins win over the icon's sprite. An unexpected sprite becomes a question mark, which
    // matches no expected mark and so fails the comparison.
    std::string mark = coins ? "coins"
                       : filter->icon->sprite == "check" ? "check"
                       : filter->icon->sprite == "lockIcon" ? "lock"
                                                             : "?";
    // A button should show one or the other; this text equals no expected mark, so showing both
    // fails.
    if (mark == "coins" && filter->icon->gameObject().activeSelf()) mark = "coins and icon";
    marks.push_back({button->gameObject().GetComponentInChildren<Text>(true)->text, mark, button->interactable()});
  }
  return marks;
}

}  // namespace

TEST(TutorialDialogTest, MarksForANewUserAfterBasicsAndAfterAll) {
  SaveFolder save;
  TutorialScene scene;
  struct Case {
    std::vector<std::string> completed;
    std::vector<Mark> marks;
  };
  // Each tutorial opens once the one before it is completed: after basicsMerged, War offers its
  // coins while Economy stays locked. Completed tutorials can still be clicked.
  const Case cases[] = {
      {{}, {{"Basics", "coins", true}, {"War", "lock", false}, {"Economy", "lock", false}}},
      {{"basicsMerged"}, {{"Basics", "check", true}, {"War", "coins", true}, {"Economy", "lock", false}}},
      {{"basicsMerged", "war", "economy"}, {{"Basics", "check", true}, {"War", "check", true}, {"Economy", "check", true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.completed.size());
    // Set before Show(), so each opening has to bring the existing buttons up to date with the new
    // list.
    scene.user().tutorialsCompleted = c.completed;
    TutorialDialog* dialog = TutorialDialog::Show();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(TutorialDialog::IsShowing());
    scene.RunFrames(1);  // coin widgets taken away go at the frame's end
    EXPECT_EQ(Marks(*dialog), c.marks);
    dialog->Close();
    EXPECT_FALSE(TutorialDialog::IsShowing());
  }
  // This is the fourth Show() on the scene; adding buttons at each opening would give 12 instead
  // of 3.
  EXPECT_EQ(TutorialDialog::Show()->tutorialForButton.size(), 3u);  // the buttons are made once
}

TEST(TutorialDialogTest, AButtonStartsItsTutorialAndCloseAddsTheFlagOnce) {
  SaveFolder save;
  TutorialScene scene;
  EXPECT_FALSE(TutorialDialog::IsShowing());  // never made yet
  TutorialDialog* dialog = TutorialDialog::Show();
  ASSERT_TRUE(dialog);
  std::vector<std::string> started;
  // Replaces the menu's road to the tutorial, so the click is recorded and no tutorial match is
  // opened.
  MainMenuManager::instance->roads.tutorial = [&](const std::string& id) {
    started.push_back(id);
    return true;
  };
  int afterClose = 0;
  dialog->afterClose = [&] { ++afterClose; };
  dialog->tutorialForButton[0].first->onClick.Invoke();
  EXPECT_EQ(started, std::vector<std::string>{"basicsMerged"});
  EXPECT_FALSE(dialog->gameObject().activeSelf());
  // Closing twice tells the two effects apart: the flag is stored once, but the callback runs at
  // each close.
  for (int i = 0; i < 2; ++i) {
    TutorialDialog::Show()->HandleCloseButtonClick();
    EXPECT_FALSE(dialog->gameObject().activeSelf());
  }
  EXPECT_EQ(std::count(scene.user().flags.begin(), scene.user().flags.end(), "NoShowNewUserScreen"), 1);
  // Two closes give exactly 2, so starting a tutorial above hid the dialog without running
  // afterClose.
  EXPECT_EQ(afterClose, 2);
}
