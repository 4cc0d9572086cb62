/*
 * Drives the match's status line and the dialog shown while a player is disconnected. A status
 * message shows the line at once and adds two steps to the given action: a pause that depends on
 * the text's length, then the hiding. The network dialog is derived from the menu's connection
 * flags each time UpdateNetworkStatusMessage runs, which opens, rewrites or closes a single
 * dialog. The tests therefore change the flags first and call the update afterwards.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/ui/Button.h"
#include "presentation/DialogManager.h"
#include "presentation/DialogTemplates.h"
#include "tests/engine/TimerFixture.h"

using namespace korvath;

namespace {

class StatusLineTest : public TimerFixture {};

struct StatusCase {
  int characters;
  float speed;
  float seconds;
};

TEST_F(StatusLineTest, MessagesStayByLengthWithinBounds) {
  // Thirty characters stay 1.35 seconds, or 0.045 each. At that rate 10 would get 0.45 and are
  // raised to 0.8, while 60 would get 2.7 and are held at 1.8. A speed multiplier of 0.5 halves
  // each time, the bounds included.
  const StatusCase cases[] = {
      {10, 1, 0.8f}, {30, 1, 1.35f}, {60, 1, 1.8f}, {10, 0.5f, 0.4f}, {30, 0.5f, 0.675f}, {60, 0.5f, 0.9f},
  };
  for (const StatusCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.characters) + " characters at speed " + std::to_string(c.speed));
    AnimationManager::speedMultiplier = c.speed;
    PendingAction* root = AnimationManager::GetNewRootAction();
    engine->SetStatusMessage(root, std::string(c.characters, 'x'));
    EXPECT_TRUE(statusHolder->activeSelf());
    EXPECT_EQ(engine->statusText->text, std::string(c.characters, 'x'));
    // Fatal on purpose, because the lines below index into the children.
    ASSERT_EQ(root->childActions.size(), 2u);  // the pause, then the hiding step
    ASSERT_TRUE(root->childActions[0]->tween);
    EXPECT_NEAR(root->childActions[0]->tween->Duration(), c.seconds, 1e-5);

    // The chain holds until the message has stayed and faded out.
    host.RunSeconds(c.seconds - 0.05);
    EXPECT_TRUE(AnimationManager::IsActionActive(root->childActions[0].get()));
    EXPECT_FLOAT_EQ(statusFade->alpha, 1);  // faded in meanwhile
    float fade = AnimationManager::FADE_DURATION();
    // Lands in the middle of the fade-out: the message's time is over, but the chain must not have
    // finished yet.
    host.RunSeconds(0.05 + fade / 2);
    EXPECT_FALSE(animations->rootPendingActions().empty());  // fading out
    EXPECT_TRUE(statusHolder->activeSelf());
    // Another full fade ends half a fade after the line is gone. Only then are the object hidden
    // and the text cleared.
    host.RunSeconds(fade);
    EXPECT_TRUE(animations->rootPendingActions().empty());
    EXPECT_FALSE(statusHolder->activeSelf());
    EXPECT_EQ(engine->statusText->text, "");
  }
}

TEST_F(StatusLineTest, HidingAHiddenLineAddsNothing) {
  PendingAction* root = AnimationManager::GetNewRootAction();
  // No value means hide the line. As it is hidden already, the action gets no step and whatever
  // follows in the chain is not held up.
  engine->SetStatusMessage(root, std::nullopt);
  EXPECT_TRUE(root->childActions.empty());

  engine->SetStatusMessage(root, std::string());  // an empty message still shows the line
  EXPECT_TRUE(statusHolder->activeSelf());
  // With no characters the lower bound applies, just as it does for 10.
  EXPECT_NEAR(root->childActions[0]->tween->Duration(), 0.8f, 1e-5);
}

class NetworkStatusTest : public TimerFixture {
 protected:
  void SetUp() override {
    TimerFixture::SetUp();
    DialogTemplates::Register(rt);
    rt.RegisterTemplate("Spinner", [](SceneObject&) {});
    dialogs = rt.CreateObject("Dialogs")->AddComponent<DialogManager>();
    dialogs->dialogTemplate = DialogTemplates::TWO_BUTTON;
    dialogs->dialog3Template = DialogTemplates::THREE_BUTTON;
    // Two separate parents let a test tell whether the dialog opened over the match or over the
    // menu.
    dialogs->dialogsParent = rt.CreateObject("MenuDialogs");
    dialogs->gameDialogsParent = rt.CreateObject("GameDialogs");
    // These two numbers appear again in the expected dialog text.
    menu->reconnectAttempts = 2;
    menu->reconnectSecondsLeft = 45;
  }

  void TearDown() override {
    // RECONNECT is static, and one test switches it off, so it is restored for the tests that
    // follow.
    MainMenuManager::RECONNECT = true;
    TimerFixture::TearDown();
  }

  // Null when there is no status dialog, including after it was closed.
  Dialog* open() const { return engine->_netStatusDialog.Get(); }

  DialogManager* dialogs = nullptr;
};

TEST_F(NetworkStatusTest, FollowsTheConnectionState) {
  menu->localPlayerDisconnected = true;
  engine->UpdateNetworkStatusMessage();
  Dialog* dialog = open();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->gameObject().IsChildOf(dialogs->gameDialogsParent.Get()));
  EXPECT_EQ(dialog->titleText->text, "Disconnected");
  EXPECT_EQ(dialog->contentText->text, "Trying to reconnect...attempt 2\n\n45 seconds until abandon");
  // No button is offered, so the player cannot dismiss the dialog; it goes when the connection
  // state changes.
  EXPECT_FALSE(dialog->closeButton->gameObject().activeSelf());
  EXPECT_FALSE(dialog->button1->gameObject().activeSelf());
  EXPECT_EQ(dialog->cardParent->ChildCount(), 1);  // the spinner

  // The countdown and the other side's disconnection update the same dialog in place.
  menu->localPlayerDisconnected = false;
  menu->remotePlayerDisconnected = true;
  menu->reconnectSecondsLeft = 44;
  engine->UpdateNetworkStatusMessage();
  // The same object with new text: a dialog reopened at each tick of the countdown would be a
  // different one.
  EXPECT_EQ(open(), dialog);
  EXPECT_EQ(dialog->titleText->text, "Opponent Disconnected");
  EXPECT_EQ(dialog->contentText->text, "Waiting for other player...\n\nWill wait 44 seconds");

  menu->remotePlayerDisconnected = false;
  engine->RefreshUI();  // the match display's refresh updates the dialog too
  EXPECT_EQ(open(), nullptr);
  EXPECT_FALSE(dialog->IsAlive());
}

TEST_F(NetworkStatusTest, ClosedWhileForfeitingOrOffTheMatchScreen) {
  menu->remotePlayerDisconnected = true;
  // The opponent stays disconnected for the whole test, so each missing dialog is due to the one
  // condition changed just before it. Here the dialog is not opened at all; further down an open
  // one is closed.
  AnimationManager::FORFEITING = true;
  engine->UpdateNetworkStatusMessage();
  EXPECT_EQ(open(), nullptr);

  AnimationManager::FORFEITING = false;
  engine->UpdateNetworkStatusMessage();
  // A Ref turns false once its dialog is destroyed, so it can be tested after the update without
  // touching the dialog.
  Ref<Dialog> first = open();
  ASSERT_TRUE(first);
  AnimationManager::FORFEITING = true;
  engine->UpdateNetworkStatusMessage();
  EXPECT_FALSE(first);

  AnimationManager::FORFEITING = false;
  engine->UpdateNetworkStatusMessage();
  Ref<Dialog> second = open();
  ASSERT_TRUE(second);
  menu->gameCanvas->SetEnabled(false);
  engine->UpdateNetworkStatusMessage();
  EXPECT_FALSE(second);

  MainMenuManager::RECONNECT = false;  // without reconnection there is no status dialog at all
  // The match screen is put back, which leaves the switched-off reconnection as the only reason
  // for no dialog.
  menu->gameCanvas->SetEnabled(true);
  engine->UpdateNetworkStatusMessage();
  EXPECT_EQ(open(), nullptr);
}

}  // namespace
