/*
 * Opens dialogs through the scene's DialogManager, presses their buttons and checks the callback,
 * the pressed flags and how long the dialog lives. A plain press sets the flag of its button, runs
 * the callback and ends the dialog, unless manualClose is set; the second button first checks that
 * the visible fields are filled. A closed dialog is gone after a frame, so tests keep a Ref, which
 * turns false then, and run a frame before asking it. The later tests cover the parent layers, the
 * saving dialog with its delayed hint, the offline notice, and the icons and arrow inside a
 * dialog.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "tests/presentation/PresentationScene.h"

using namespace korvath;
using namespace korvath::presentationtest;

namespace {

using Label = DialogManager::Label;

// Asks for the state in the hierarchy, so a button in a hidden row counts as not shown whatever
// its own switch says. An empty Ref counts as not shown too.
bool Shown(const Ref<Button>& button) { return button && button->gameObject().activeInHierarchy(); }

std::string ButtonText(const Ref<Button>& button) {
  return button->gameObject().GetComponentInChildren<Text>(true)->text;
}

class DialogTest : public ::testing::Test {
 protected:
  PresentationScene scene;
  int calls = 0;
  Dialog* closedWith = nullptr;

  // Counts into the fixture's members, so a test that loops over cases has to set calls back to 0
  // for each one.
  Dialog::Callback Count() {
    return [this](Dialog* dialog) {
      ++calls;
      closedWith = dialog;
    };
  }
  Dialog* Two(Label b1, Label b2, Label input1 = std::nullopt, Label input2 = std::nullopt) {
    return scene.dialogs->Show("Title", "Content", b1, b2, input1, input2, nullptr, true, Count());
  }
  Dialog* Three() { return scene.dialogs->Show("Title", "Content", "A", "B", "C", true, Count()); }
  // The "Missing Information" dialog, if one is open.
  Dialog* MissingInformation() {
    for (Dialog* d : scene.rt.root().GetComponentsInChildren<Dialog>())
      if (d->titleText && d->titleText->text == "Missing Information") return d;
    return nullptr;
  }
};

TEST_F(DialogTest, ButtonRowAndButtonsFollowTheLabels) {
  struct Case {
    Label b1, b2;
    // Here row means the parent of the buttons: it shows as soon as one label is given, and with
    // no label the whole row goes, not just the two buttons.
    bool row, first, second;
  };
  const Case cases[] = {
      {std::nullopt, std::nullopt, false, false, false},
      {std::nullopt, "OK", true, false, true},
      {"Yes", std::nullopt, true, true, false},
      {"Yes", "No", true, true, true},
  };
  for (const Case& c : cases) {
    Dialog* dialog = Two(c.b1, c.b2);
    EXPECT_EQ(dialog->button1->gameObject().parent()->activeSelf(), c.row);
    EXPECT_EQ(Shown(dialog->button1), c.first);
    EXPECT_EQ(Shown(dialog->button2), c.second);
    EXPECT_FALSE(dialog->input1->gameObject().activeSelf());
    EXPECT_FALSE(dialog->input3->gameObject().activeSelf());
    EXPECT_FALSE(dialog->cardParent->activeSelf());
    // A two-button dialog has no third button at all, so the Ref is empty rather than pointing at
    // a hidden one.
    EXPECT_FALSE(dialog->button3);
  }
  // With one field label, that label becomes the placeholder of the first field and the second
  // field stays hidden.
  Dialog* labelled = Two("Yes", "No", "Name");
  EXPECT_EQ(ButtonText(labelled->button1), "Yes");
  EXPECT_EQ(ButtonText(labelled->button2), "No");
  EXPECT_EQ(labelled->input1->placeholder->text, "Name");
  EXPECT_TRUE(labelled->input1->gameObject().activeSelf());
  EXPECT_FALSE(labelled->input2->gameObject().activeSelf());
}

TEST_F(DialogTest, EnterPressesTheLoneFirstButtonOrValidatesTheSecond) {
  struct Case {
    const char* name;
    Label b1, b2;
    bool three;
    bool pressed1, pressed2, closed;
  };
  // Enter takes the second button when there is one, so "Cancel" and "OK" together give OK. It
  // takes the first when that stands alone, and does nothing without buttons or with three.
  const Case cases[] = {
      {"first button only", "OK", std::nullopt, false, true, false, true},
      {"both buttons", "Cancel", "OK", false, false, true, true},
      {"second button only", std::nullopt, "OK", false, false, true, true},
      {"no buttons", std::nullopt, std::nullopt, false, false, false, false},
      {"three-button dialog", std::nullopt, std::nullopt, true, false, false, false},
  };
  for (const Case& c : cases) {
    calls = 0;
    Dialog* dialog = c.three ? Three() : Two(c.b1, c.b2);
    Ref<Dialog> alive(dialog);
    dialog->HandleEnter();
    // The flags are read before the frame runs, because a closed dialog is destroyed by then and
    // only the Ref may still be asked.
    EXPECT_EQ(dialog->button1Pressed, c.pressed1) << c.name;
    EXPECT_EQ(dialog->button2Pressed, c.pressed2) << c.name;
    EXPECT_EQ(calls, c.closed ? 1 : 0) << c.name;
    scene.host.RunFrame();
    EXPECT_EQ(!alive, c.closed) << c.name;
  }
}

TEST_F(DialogTest, AnEmptyVisibleFieldStopsTheSecondButtonOnly) {
  Dialog* dialog = Two("Cancel", "OK", "Name", "Password");
  Ref<Dialog> alive(dialog);
  // Fills the first field and leaves the second empty: one empty visible field is enough to stop
  // the press, with no flag set and no callback run.
  dialog->input1->SetText("someone");
  dialog->button2->onClick.Invoke();
  EXPECT_FALSE(dialog->button2Pressed);
  EXPECT_FALSE(dialog->button1Pressed);
  EXPECT_EQ(calls, 0);
  Dialog* missing = MissingInformation();
  ASSERT_NE(missing, nullptr);
  EXPECT_EQ(missing->contentText->text, "Please fill in all fields to continue.");
  // The notice has to open on the topmost layer, or it could end up behind the dialog that raised
  // it.
  EXPECT_EQ(missing->gameObject().parent(), scene.dialogs->topmostDialogsParent.Get());
  EXPECT_FALSE(Shown(missing->button1));
  EXPECT_EQ(ButtonText(missing->button2), "OK");
  EXPECT_FALSE(Shown(missing->button3));
  EXPECT_TRUE(Shown(missing->closeButton));

  dialog->button1->onClick.Invoke();  // no validation on the first button
  EXPECT_TRUE(dialog->button1Pressed);
  EXPECT_EQ(calls, 1);
  scene.host.RunFrame();
  // The password is still empty here, and the dialog closes all the same.
  EXPECT_FALSE(alive);
}

TEST_F(DialogTest, HiddenFieldsNeverFailValidation) {
  Dialog* dialog = Two("Cancel", "OK", "Name");
  dialog->input1->SetText("someone");
  // The second field is empty but hidden, since just one label was given, so validation must pass
  // it over. Otherwise this dialog could not be confirmed.
  EXPECT_TRUE(dialog->input2->text().empty());
  EXPECT_TRUE(dialog->Validate());
  dialog->button2->onClick.Invoke();
  EXPECT_TRUE(dialog->button2Pressed);
  EXPECT_EQ(MissingInformation(), nullptr);

  Dialog* threeInputs = scene.dialogs->ShowThreeInputDialog("T", "C", "A", "B", "x", "y", "z", nullptr, false, nullptr);
  EXPECT_TRUE(threeInputs->input3->gameObject().activeSelf());
  EXPECT_EQ(threeInputs->input3->placeholder->text, "z");
}

TEST_F(DialogTest, TheCloseButtonRunsTheCallbackWithNoFlagSet) {
  Dialog* dialog = Two("Yes", "No");
  Ref<Dialog> alive(dialog);
  dialog->closeButton->onClick.Invoke();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(closedWith, dialog);
  // With all three flags false, a callback can tell that the dialog was closed without a choice.
  EXPECT_FALSE(dialog->button1Pressed || dialog->button2Pressed || dialog->button3Pressed);
  scene.host.RunFrame();
  EXPECT_FALSE(alive);
}

TEST_F(DialogTest, AManualCloseDialogStaysUntilItsOwnerEndsIt) {
  Dialog* dialog = Three();
  Ref<Dialog> alive(dialog);
  // Has to be set before the first press, as a press would otherwise end the dialog.
  dialog->manualClose = true;
  dialog->button1->onClick.Invoke();
  dialog->button3->onClick.Invoke();
  scene.host.RunFrame();
  ASSERT_TRUE(alive);
  // Each press runs the callback, and the flag of the first press stays set after the second.
  EXPECT_EQ(calls, 2);
  EXPECT_TRUE(dialog->button1Pressed && dialog->button3Pressed);
  // Ends the dialog without another callback, so the count stays at 2.
  dialog->ManualClose();
  EXPECT_EQ(calls, 2);
  scene.host.RunFrame();
  EXPECT_FALSE(alive);
}

TEST_F(DialogTest, ALinkButtonOpensOnPressAndSkipsTheCallback) {
  std::vector<std::string> opened;
  // Records the pages in the order they are opened. The list is shared by both rounds, so one page
  // is expected after the first and two after the second.
  PresentationSeams::openPage = [&opened](const std::string& url) { opened.push_back(url); };
  for (bool manual : {false, true}) {
    calls = 0;
    Dialog* dialog = Two("Rate us", "Later");
    dialog->manualClose = manual;
    Ref<Dialog> alive(dialog);
    scene.host.RunFrame();  // laid out
    dialog->AddLinkToButton(dialog->button1.Get(), "https://example.org/page");
    // Adding the link takes the ordinary click listeners away, so the release below has nothing
    // left that would run the callback.
    EXPECT_EQ(dialog->button1->onClick.listenerCount(), 0);
    // Kept in a variable because the button may be gone by the time of the release, which needs
    // the same place.
    Vec2 at = dialog->button1->gameObject().position();
    scene.events->PointerDown(0, Canvas::WorldToScreen(scene.rt, at));
    scene.host.RunFrame();
    EXPECT_EQ(opened.size(), manual ? 2u : 1u);
    EXPECT_EQ(calls, 0);
    // The press alone already ends an ordinary dialog; one with manualClose stays open.
    EXPECT_EQ(!alive, !manual);
    // The release must not run the callback either, whether the dialog is still there or not.
    scene.events->PointerUp(0, Canvas::WorldToScreen(scene.rt, at));
    scene.host.RunFrame();
    EXPECT_EQ(calls, 0);
  }
}

TEST_F(DialogTest, ACardInsideGoesBackToThePoolBeforeTheDialogGoes) {
  Card* card = scene.MakeCard(nullptr, {});
  // The dialog gives its card area the size of the card, so this 120 by 170 is expected there.
  card->gameObject().SetSize({120, 170});
  Dialog* dialog = scene.dialogs->Show("New card", std::nullopt, "OK", std::nullopt, std::nullopt, std::nullopt,
                                       &card->gameObject(), false, nullptr);
  EXPECT_TRUE(dialog->cardParent->activeSelf());
  EXPECT_EQ(card->gameObject().parent(), dialog->cardParent.Get());
  EXPECT_EQ(dialog->cardParent->size(), Vec2(120, 170));
  // Counted while the card is out of the pool, so its return makes exactly one more.
  int parked = scene.pools->pools.at(PoolType::CARD).inPool();
  dialog->HandleButton1();
  scene.host.RunFrame();
  // The card is a child of the dialog and would be destroyed along with it if it were not handed
  // back first.
  EXPECT_FALSE(card->gameObject().destroyed());
  EXPECT_EQ(scene.pools->pools.at(PoolType::CARD).inPool(), parked + 1);
}

TEST_F(DialogTest, DialogsOpenInTheLayerOfTheCanvasShown) {
  Dialog* inMenu = Two("OK", std::nullopt);
  EXPECT_EQ(inMenu->gameObject().parent(), scene.dialogs->dialogsParent.Get());
  // Dialogs opened from here on go under the match's parent; the one opened before belongs to the
  // menu.
  scene.ShowMatch(true);
  Dialog* inMatch = Three();
  EXPECT_EQ(inMatch->gameObject().parent(), scene.dialogs->gameDialogsParent.Get());
  // With the match shown, this picks the topmost layer of the match and not the one of the menu.
  inMatch->MoveToTopmost();
  EXPECT_EQ(inMatch->gameObject().parent(), scene.dialogs->topmostGameDialogsParent.Get());
  inMatch->MoveToGDPRLayer();
  EXPECT_EQ(inMatch->gameObject().parent(), scene.dialogs->GDPRDialogParent.Get());
}

// Its top edge just below the top of the screen, whatever height its fields give it.
TEST_F(DialogTest, InputDialogsHangFromTheTopOfTheScreen) {
  Dialog* dialog = Two("Cancel", "OK", "Name");
  SceneObject& panel = dialog->backgroundImage->gameObject();
  scene.host.RunFrame();
  // With the pivot at the top, the position is that of the top edge itself: 360 - 16 = 344, a gap
  // of 16. A taller panel then grows downwards and the gap stays.
  EXPECT_FLOAT_EQ(panel.pivot.y, 1);
  EXPECT_FLOAT_EQ(panel.localPosition().y, 360 - 16);
}

TEST_F(DialogTest, TheSavingDialogTellsWhatComesNextAfterThreeSeconds) {
  struct Case {
    bool merging, authenticating, canGoOffline;
    const char* content;
    const char* hint;
  };
  // The first two flags choose the content and canGoOffline chooses the end of the hint; the rows
  // cover both hints.
  const Case cases[] = {
      {false, true, false, "Contacting server...", "you will have the option to retry.)"},
      {true, false, true, "Saving offline progress...", "you will have the option to continue playing offline.)"},
      {false, false, false, "Saving...", "you will have the option to retry.)"},
  };
  for (const Case& c : cases) {
    // Set before the dialog opens and refers to the case of this round, so it must not be called
    // after the loop.
    PresentationSeams::canGoOffline = [&c] { return c.canGoOffline; };
    Dialog* saving = scene.dialogs->ShowSavingDialog(c.merging, c.authenticating);
    EXPECT_EQ(scene.dialogs->lastSavingDialog.Get(), saving);
    EXPECT_EQ(saving->contentText->text, c.content);
    EXPECT_FALSE(Shown(saving->button1) || Shown(saving->button2) || Shown(saving->closeButton));
    // The mask starts fully transparent, and the panel is 300 wide until the hint arrives.
    EXPECT_EQ(saving->mask->color.a, 0);
    SceneObject& panel = saving->backgroundImage->gameObject();
    EXPECT_EQ(panel.size().x, 300);
    EXPECT_EQ(saving->backgroundImage->sprite, "tooltipBG");
    // Just past the three seconds: the hint is added below the content and the panel doubles from
    // 300 to 600 to hold it.
    scene.host.RunSeconds(3.1);
    EXPECT_EQ(saving->contentText->text, std::string(c.content) + "\n\n(If this doesn't work in 10 seconds, " + c.hint);
    EXPECT_EQ(panel.size().x, 600);

    Dialog* other = Two("OK", std::nullopt);
    // Closing some other dialog must leave the record of the saving dialog as it is.
    other->Close();
    EXPECT_EQ(scene.dialogs->lastSavingDialog.Get(), saving);
    saving->Close();
    // The record is cleared by the close itself, before a frame runs.
    EXPECT_FALSE(scene.dialogs->lastSavingDialog);
    scene.host.RunFrame();
  }
}

TEST_F(DialogTest, ASavingDialogClosedEarlyIsLeftAlone) {
  Dialog* saving = scene.dialogs->ShowSavingDialog(false, false);
  Ref<Dialog> alive(saving);
  scene.host.RunSeconds(1);
  saving->Close();
  // Runs on to 4 s, past the 3 s at which the hint was due, so the delayed step meets a dialog
  // that no longer exists.
  scene.host.RunSeconds(3);
  EXPECT_FALSE(alive);
  EXPECT_FALSE(scene.dialogs->lastSavingDialog);
}

TEST_F(DialogTest, TheOfflineNoticeGoesOnlineOnlyWithItsSecondButton) {
  int online = 0;
  PresentationSeams::goOnline = [&online] { ++online; };
  Dialog* notice = scene.dialogs->ShowNoOfflineSupportDialog("Quests need an account.");
  EXPECT_EQ(notice->titleText->text, "Offline");
  // The notice puts its own sentence about registering after the reason it was given.
  EXPECT_EQ(notice->contentText->text, "Quests need an account.\n\nRegistering is free and easy.");
  EXPECT_EQ(ButtonText(notice->button1), "Cancel");
  notice->HandleButton1();
  EXPECT_EQ(online, 0);
  // Presses the second button on a fresh notice, because the first one was closed by its own
  // button.
  scene.dialogs->ShowNoOfflineSupportDialog("x")->HandleButton2();
  EXPECT_EQ(online, 1);
}

TEST_F(DialogTest, ContentCodesBecomeIconsAndAnArrowPointsAtTheEndOfTheFrame) {
  Dialog* dialog = scene.dialogs->Show("Reward", "You won .K5.!", "OK", std::nullopt, std::nullopt, true, nullptr);
  // The code .K5. leaves one token in the text and turns into a COINS icon with the amount 500.
  EXPECT_EQ(dialog->contentText->text, "You won " + IconInText::_replaceToken + "!");
  Stat* coins = dialog->contentText->GetComponent<IconInText>()->FindStat("COINS", std::nullopt);
  ASSERT_NE(coins, nullptr);
  EXPECT_EQ(coins->amount(), 500);

  dialog->ShowArrowAt(&dialog->button1->gameObject());
  // The arrow is made a frame after the call, so nothing is there yet.
  EXPECT_FALSE(dialog->_focusArrow);
  scene.host.RunFrame();
  ASSERT_TRUE(dialog->_focusArrow);
  // A copy of the Ref, because the dialog's own field moves on to the next arrow and could not
  // show that this one went.
  Ref<FocusArrow> arrow = dialog->_focusArrow;
  dialog->ShowArrowAt(&dialog->button1->gameObject());
  scene.host.RunFrame();
  EXPECT_FALSE(arrow);  // the old one went
  Ref<FocusArrow> second = dialog->_focusArrow;
  dialog->Close();
  scene.host.RunFrame();
  // The arrow must not outlive the dialog that asked for it.
  EXPECT_FALSE(second);
}

}  // namespace
