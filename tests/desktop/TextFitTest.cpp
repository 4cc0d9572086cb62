// Every view and dialog of the menus at the window's default size and at the smallest size the
// window allows: no label is cut (a line dropped or a word broken), the login dialogs stay on the
// screen and the welcome dialog's buttons keep off its title.
#include <gtest/gtest.h>

#include "ShellTestSupport.h"
#include "scene/MenuScene.h"
#include "cards/Card.h"
#include "presentation/FocusArrow.h"
#include "shell/CampaignsView.h"
#include "shell/RivalsView.h"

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
  // What shows now keeps every label whole and apart (within the panel on top: the one given, or
  // the dialog layers' top); a picture of it to look at.
  void Fits(const std::string& what, SceneObject* panel = nullptr) {
    Frames(8, 0.1);
    EXPECT_EQ(CutLabels(), std::vector<std::string>{}) << what;
    EXPECT_EQ(OverlappingLabels(panel ? panel : TopLayer()), std::vector<std::string>{}) << what;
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
  // The labels under one object whose letters lie on a picture drawn under another.
  std::vector<std::string> LabelsOnPictures(SceneObject& labels, SceneObject& pictures) {
    CanvasDrawList drawn;
    drawn.Build(host->runtime());
    std::vector<Rect> covered;
    for (const DrawItem& item : drawn.items())
      if (item.kind == GraphicKind::Image && item.graphic->gameObject().IsChildOf(&pictures))
        covered.push_back(ScreenRect(item.graphic->gameObject()));
    std::vector<std::string> found;
    for (const DrawItem& item : drawn.items()) {
      if (item.kind != GraphicKind::Text || !item.graphic->gameObject().IsChildOf(&labels)) continue;
      for (const Rect& letter : GlyphBoxes(item))
        if (std::any_of(covered.begin(), covered.end(), [&](const Rect& picture) { return Overlap(letter, picture); })) {
          found.push_back(static_cast<const Text&>(*item.graphic).text);
          break;
        }
    }
    return found;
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
    if (std::string(view) == "Rivals") {  // the slots' rules keep clear of the pinned cards and their markers
      auto& rivals = *menu().views[1]->GetComponent<RivalsView>();
      EXPECT_EQ(LabelsOnPictures(*rivals.slotDescriptionsParent, *rivals.pinnedCardsParent), std::vector<std::string>{});
    }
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
  Fits("settings", menu().settingsDialog.Get());
  Key(SDLK_ESCAPE);
  ASSERT_FALSE(menu().settingsDialogShown());
  Click(MenuScene::LEARN);
  ASSERT_TRUE(TutorialDialog::IsShowing());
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

TEST_P(TextFitTest, TheCampaignLevelsAndTheirRules) {
  Open();
  Click("Campaigns");
  CampaignsView& view = *menu().views[MainMenuManager::CAMPAIGNS_VIEW]->GetComponent<CampaignsView>();
  const int campaigns = view.filterButtonsParent->ChildCount();
  ASSERT_GT(campaigns, 1);
  for (int campaign = 0; campaign < campaigns; ++campaign) {
    Click(view.filterButtonsParent->GetChild(campaign));
    for (int part = 0; part < CampaignsView::PARTS; ++part) {
      Click(view.partCards.at(static_cast<size_t>(part)));
      Fits("campaign-" + std::to_string(campaign) + "-part-" + std::to_string(part));
    }
  }
}

// The learn tip, after the welcome is put away, points at the Learn button beside it.
TEST_P(TextFitTest, TheLearnTip) {
  Open("", false);
  ASSERT_EQ(TopTitle(), "Welcome to Korvath!");
  TopDialog()->Close();
  Frames(30, 0.1);  // the arrow's start
  Dialog* tip = TopDialog();
  ASSERT_TRUE(tip);
  ASSERT_EQ(TopText(), "You can always access the tutorials and rulebook from the Learn button on the Main Menu.");
  Fits("learn-tip");
  ASSERT_TRUE(tip->_focusArrow);
  const Rect panel = ScreenRect(*tip->gameObject().FindDescendant("Background"));
  const Rect learn = ScreenRect(*menu().learnButton);
  const Rect arrow = ScreenRect(tip->_focusArrow->gameObject());
  EXPECT_FALSE(Overlap(panel, learn));
  EXPECT_FALSE(Overlap(panel, arrow));
  // Above the button, pointing down at it.
  EXPECT_LT(arrow.x, learn.x + learn.width);
  EXPECT_GT(arrow.x + arrow.width, learn.x);
  EXPECT_GE(arrow.y + 1, learn.y + learn.height * 0.5f);
  EXPECT_LT(arrow.y, learn.y + learn.height + 60);
}

// A match against the computer from its first turn to the chest it earns.
TEST_P(TextFitTest, TheViewsAndDialogsOfAMatch) {
  Open();
  Click(MenuScene::PLAY);
  Press("vs Computer");
  Press("Normal");
  Click("PlayLoadout");
  Frames(60, 0.1);
  ASSERT_TRUE(shell->inMatch());
  Fits("match");
  Key(SDLK_ESCAPE);
  Fits("pause");
  Key(SDLK_ESCAPE);
  host->runtime().CreateObject("Person")->AddComponent<AutoSeats>();
  for (int frame = 0; frame < 20000 && !(shell->match() && shell->match()->match().statsDialog()); ++frame)
    host->RunFrame(0.5);
  GameStatsDialog* statistics = shell->match() ? shell->match()->match().statsDialog() : nullptr;
  ASSERT_TRUE(statistics);
  Frames(20, 0.5);  // its entrance
  EXPECT_EQ(OverlappingLabels(&statistics->gameObject()), std::vector<std::string>{});
  Fits("statistics");
  Click(statistics->buttonText->gameObject().parent());
  Frames(20, 0.5);
  ASSERT_EQ(TopTitle(), "Choose Reward!");
  Fits("choose-reward");
  auto* selector = TopDialog()->gameObject().GetComponentInChildren<GameRewardSelector>();
  ASSERT_TRUE(selector);
  Click(&selector->chests[0]->gameObject());
  Frames(10, 0.1);
  Fits("reward");
}

INSTANTIATE_TEST_SUITE_P(Sizes, TextFitTest, ::testing::Values(WindowSize{1280, 720}, WindowSize{320, 180}),
                         [](const ::testing::TestParamInfo<WindowSize>& size) {
                           return std::to_string(size.param.width) + "x" + std::to_string(size.param.height);
                         });

}  // namespace
}  // namespace korvath
