// Every view and dialog of the menus at the window's default size and at the smallest size the
// window allows: no label is cut (a line dropped or a word broken), the login dialogs stay on the
// screen and the welcome dialog's buttons keep off its title.
#include <gtest/gtest.h>

#include "ShellTestSupport.h"
#include "scene/MenuScene.h"

namespace korvath {
namespace {

struct WindowSize {
  int width, height;
};

class TextFitTest : public test::ShellTest, public ::testing::WithParamInterface<WindowSize> {
 protected:
  void SetUp() override {
    windowSize.x = GetParam().width;
    windowSize.y = GetParam().height;
    pictures = "fit-pictures";
    Prepare();
  }
  std::string Size() const { return std::to_string(windowSize.x) + "x" + std::to_string(windowSize.y); }
  // What shows now keeps every label whole; a picture of it to look at.
  void Fits(const std::string& what) {
    Frames(8, 0.1);
    EXPECT_EQ(CutLabels(), std::vector<std::string>{}) << what;
    Shot(Size() + "/" + what + ".png");
  }
  // The open dialog lies wholly on the screen.
  void OnScreen(const std::string& what) {
    Dialog* dialog = TopDialog();
    ASSERT_TRUE(dialog) << what;
    SceneObject* panel = dialog->gameObject().FindDescendant("Background");
    Rect screen{0, 0, 1280, 720};  // the picture, whatever the window's size
    EXPECT_TRUE(Inside(ScreenRect(panel ? *panel : dialog->gameObject()), screen)) << what;
  }
  void Dismiss() {
    if (Dialog* dialog = TopDialog()) dialog->Close();
    Frames(3);
  }
};

TEST_P(TextFitTest, TheViewsAndDialogsOfTheMenus) {
  Open();
  Fits("main-menu");
  for (const char* view : {"Cards", "Rivals", "Campaigns", "Shop", "Empire"}) {
    Click(view);
    Fits(view);
    Key(SDLK_ESCAPE);
  }
  Click(MenuScene::PLAY);
  Fits("play");
  Press("vs Computer");
  Fits("difficulty");
  Press("Normal");
  Fits("loadout");
  Click("CancelLoadout");
  Click(MenuScene::PLAY);
  Press("Pass & Play");
  Fits("loadout-two");
  Click("CancelLoadout");
  Click(MenuScene::PLAY);
  Press("Online");
  Fits("offline-notice");
  Dismiss();
  Click("CardPacks");
  Fits("not-enough-coins");
  Dismiss();
  Click(MenuScene::SETTINGS);
  Fits("settings");
  Click(MenuScene::SETTINGS);
  Click(MenuScene::LEARN);
  Fits("tutorials");
}

TEST_P(TextFitTest, TheWelcomeOfANewPlayer) {
  Open("", false);
  ASSERT_EQ(TopTitle(), "Welcome to Korvath!");
  Fits("welcome");
  Dialog& welcome = *TopDialog();
  for (const Ref<Button>* button : {&welcome.button1, &welcome.button2, &welcome.button3}) {
    if (*button && (*button)->gameObject().activeInHierarchy()) {
      EXPECT_FALSE(Overlap(ScreenRect((*button)->gameObject()), ScreenRect(welcome.titleText->gameObject())));
    }
  }
  EXPECT_FALSE(Overlap(ScreenRect(welcome.gameObject().FindDescendant("Background") ? *welcome.gameObject().FindDescendant("Background") : welcome.gameObject()),
                       ScreenRect(menu().noticeText->gameObject())));
}

TEST_P(TextFitTest, TheLoginDialogs) {
  OpenOnServer(false);
  WaitFor([this] { return TopTitle() == "Log In?"; });
  Fits("log-in");
  OnScreen("log-in");
  Press("Register/Login");
  Fits("register-or-login");
  Press("Manage Password");
  Fits("password-management");
  Press("Forgot Password");
  Fits("reset-password");
  Press("Okay");
  WaitFor([this] { return TopTitle() == "Log In?"; });
  Press("Register/Login");
  Press("Login");
  Fits("login");
  OnScreen("login");
  Fill({"nobody", "wrong-password"});
  Press("Submit");
  WaitFor([this] { return TopTitle() == "Failed Login"; });
  Fits("failed-login");
  Press("Okay");
  WaitFor([this] { return TopTitle() == "Log In?"; });
  Press("Register/Login");
  Press("Register");
  Fits("privacy");
  Press("Accept");
  Fits("register");
  OnScreen("register");
}

INSTANTIATE_TEST_SUITE_P(Sizes, TextFitTest, ::testing::Values(WindowSize{1280, 720}, WindowSize{320, 180}),
                         [](const ::testing::TestParamInfo<WindowSize>& size) {
                           return std::to_string(size.param.width) + "x" + std::to_string(size.param.height);
                         });

}  // namespace
}  // namespace korvath
