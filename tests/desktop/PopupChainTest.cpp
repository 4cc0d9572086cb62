// The menus' pop-up chain in the offscreen window on the local save: what a new player and a
// returning player see when the menus come to rest, and in which order; the buy-a-pack offer,
// the promotions and the rating prompt by completed games; the links they open.
#include <gtest/gtest.h>

#include "ShellTestSupport.h"
#include "metagame/LocalStorageManager.h"
#include "platform/runtime/Log.h"
#include "scene/MenuScene.h"
#include "scripted/TutorialDialog.h"
#include "presentation/FocusArrow.h"
#include "scene/MarketingTemplates.h"
#include "shell/ZimbrelPromo.h"

namespace korvath {
namespace {

using After = MainMenuManager::ShowDialogAfterAction;

class PopupChainTest : public test::ShellTest {
 protected:
  // The window opened again on an empty save folder: a new player.
  void New() {
    Close();
    for (const auto& entry : std::filesystem::directory_iterator(saves.path())) std::filesystem::remove_all(entry.path());
    Open("", false);
  }
  // A player who has seen the new-player dialogs and the news, with this many games and coins.
  void Returning(int games, int coins) {
    User& user = menu().user;
    user.completedSoloGames = games;
    user.SetCoins(coins);
    LocalStorageManager::instance->SaveUser(user);
    Close();
    Open("", false);
  }
  // What is on top now: a dialog's title (the learn tip has none), or the quests dialog.
  std::string Showing() {
    if (TopDialog()) return TopTitle().empty() ? "(tip) " + TopText() : TopTitle();
    return OpenQuestsDialog() ? "Quests" : "";
  }
  std::vector<std::string> opened;
  void Note() { opened.push_back(Showing()); }
  // Pixels of the screen inside the object's rect that pass the test.
  int PixelsIn(SceneObject* object, const std::function<bool(test::Rgb)>& pass) {
    SurfacePtr shot = host->Capture();
    Vec2 corners[4];
    object->GetWorldCorners(corners);
    Vec2 low = Canvas::WorldToScreen(host->runtime(), corners[0]), high = Canvas::WorldToScreen(host->runtime(), corners[2]);
    int count = 0;
    for (int y = static_cast<int>(low.y); y < static_cast<int>(high.y); ++y)
      for (int x = static_cast<int>(low.x); x < static_cast<int>(high.x); ++x) count += pass(test::PixelAt(shot.get(), x, y));
    return count;
  }
  std::vector<std::string> pages;
  void CatchPages() {
    pages.clear();
    menu().roads.openPage = [this](const std::string& url) { pages.push_back(url); };
  }
};

TEST_F(PopupChainTest, ANewPlayerIsWelcomedThenTippedThenShownTheQuestsAndTheNews) {
  New();
  Note();
  ASSERT_EQ(Showing(), "Welcome to Korvath!");
  Click(&TopDialog()->closeButton->gameObject());  // not now
  EXPECT_TRUE(menu().user.HasFlag(User::USERFLAG_NO_SHOW_NEW_USER_SCREEN));
  Note();
  ASSERT_NE(TopDialog(), nullptr);
  EXPECT_EQ(TopText(), "You can always access the tutorials and rulebook from the Learn button on the Main Menu.");
  EXPECT_TRUE(host->runtime().Find("MenuFocus")->GetComponentInChildren<FocusArrow>());  // pointing at Learn
  Press("Okay");
  Frames(3);
  EXPECT_TRUE(menu().user.HasFlag(User::USERFLAG_NO_SHOW_LEARN_TIP));
  EXPECT_FALSE(host->runtime().Find("MenuFocus")->GetComponentInChildren<FocusArrow>());
  Note();  // the news opens over the quests
  Press("Okay");
  Note();
  OpenQuestsDialog()->Close();
  Frames(2);
  Note();
  EXPECT_EQ(opened, (std::vector<std::string>{"Welcome to Korvath!",
                                              "(tip) You can always access the tutorials and rulebook from the "
                                              "Learn button on the Main Menu.",
                                              "New Game Mode!", "Quests", ""}));
  EXPECT_TRUE(menu().user.HasFlag(User::USERFLAG_NO_SHOW_NEWS_2));
  EXPECT_FALSE(menu().user.HasFlag(User::USERFLAG_NO_SHOW_BUY_PACK_TIP));  // no coins for a pack yet

  // Back on the main menu the chain has nothing more to say until the quests change.
  menu().MainMenu();
  EXPECT_EQ(Showing(), "");
}

TEST_F(PopupChainTest, TheWelcomesRulebookOpensTheRulesAndClosingThemGoesOnWithTheChain) {
  New();
  ASSERT_EQ(TopTitle(), "Welcome to Korvath!");
  Press("Rulebook");
  EXPECT_TRUE(DialogManager::instance->IsReferenceSheetShowing());
  EXPECT_EQ(TopDialog(), nullptr);
  DialogManager::instance->ToggleReferenceSheet();  // closed: the welcome comes back, nothing was skipped
  EXPECT_EQ(TopTitle(), "Welcome to Korvath!");
  EXPECT_FALSE(menu().user.HasFlag(User::USERFLAG_NO_SHOW_NEW_USER_SCREEN));
}

// The tutorial menu opened from the welcome: closing it goes on with the chain past the welcome,
// and its video button opens the tutorial video as a logged link.
TEST_F(PopupChainTest, TheTutorialMenuFromTheWelcomeGoesOnWithTheChainAndOpensTheVideo) {
  New();
  ASSERT_EQ(TopTitle(), "Welcome to Korvath!");
  Press("Tutorial");
  ASSERT_TRUE(TutorialDialog::IsShowing());
  Click(TutorialDialog::Find()->closeButton.Get());
  EXPECT_FALSE(TutorialDialog::IsShowing());
  EXPECT_TRUE(menu().user.HasFlag(User::USERFLAG_NO_SHOW_NEW_USER_SCREEN));
  EXPECT_EQ(TopText(), "You can always access the tutorials and rulebook from the Learn button on the Main Menu.");
  DismissPopUps();

  std::vector<std::string> logged;
  int listener = Log::AddCallback([&logged](LogLevel, const std::string& line, const std::string&) { logged.push_back(line); });
  CatchPages();
  Click(MenuScene::LEARN);
  ASSERT_TRUE(TutorialDialog::IsShowing());
  Click(TutorialDialog::Find()->videoTutorialButton.Get());
  Log::RemoveCallback(listener);
  EXPECT_FALSE(TutorialDialog::IsShowing());
  EXPECT_EQ(pages, std::vector<std::string>{menu().webAddresses.tutorialVideo});
  EXPECT_NE(std::find(logged.begin(), logged.end(), "LogUserMetric NewUserButton Video 1"), logged.end());
  EXPECT_EQ(TopDialog(), nullptr);  // the pass after it has nothing to show
}

TEST_F(PopupChainTest, AReturningPlayerSeesOnePromotionForThirtyGamesAndTheRatingPromptOnALaterPass) {
  Returning(30, 0);
  EXPECT_EQ(TopTitle(), "Korvath on Steam");  // over the quests dialog
  EXPECT_TRUE(OpenQuestsDialog());
  for (const char* flag : {User::USERFLAG_NO_SHOW_STEAM_STORE_DIALOG_1, User::USERFLAG_NO_SHOW_STEAM_STORE_DIALOG_2})
    EXPECT_TRUE(menu().user.HasFlag(flag)) << flag;
  EXPECT_FALSE(menu().user.HasFlag(User::USERFLAG_NO_SHOW_STEAM_STORE_DIALOG_3));
  EXPECT_FALSE(menu().user.HasFlag(User::USERFLAG_NO_SHOW_RATINGS_DIALOG_1));  // due, but a promotion is open
  Frames(5);
  Shot("steam-promotion.png");
  SceneObject* crest = menu()._premiumMarketingDialog->cardParent->FindDescendant("Crest");
  ASSERT_TRUE(crest);  // the game's crest, drawn in gold in the picture
  EXPECT_GT(PixelsIn(crest, [](test::Rgb p) { return p.r > 190 && p.g > 150 && p.b < 120; }), 2500);
  Press("No, thank you");
  EXPECT_EQ(menu()._premiumMarketingDialog.Get(), nullptr);
  OpenQuestsDialog()->Close();

  menu().MainMenu();
  EXPECT_EQ(TopTitle(), "Feedback");
  EXPECT_EQ(TopText(), "Are you enjoying Korvath?");
  EXPECT_TRUE(menu().user.HasFlag(User::USERFLAG_NO_SHOW_RATINGS_DIALOG_1));
  EXPECT_TRUE(menu().user.HasFlag(User::USERFLAG_NO_SHOW_RATINGS_DIALOG_2));
  CatchPages();
  Press("Yes!");
  EXPECT_EQ(TopTitle(), "Rate Us");
  Press("Okay");  // a link: opens the rating page on the pointer going down
  EXPECT_EQ(pages, std::vector<std::string>{menu().webAddresses.ratingPage});
  EXPECT_EQ(TopDialog(), nullptr);

  menu().MainMenu();  // nothing is due any more
  EXPECT_EQ(TopDialog(), nullptr);
  menu().user.completedSoloGames = 50;
  menu().MainMenu();
  EXPECT_EQ(TopTitle(), "Korvath on Steam");  // once more at fifty
  CatchPages();
  Click(&menu()._premiumMarketingDialog->cardParent->GetComponentInChildren<Button>()->gameObject());
  EXPECT_EQ(pages, std::vector<std::string>{menu().webAddresses.desktopStore});
  EXPECT_EQ(TopDialog(), nullptr);  // a link closes the promotion
}

TEST_F(PopupChainTest, TheFirstBuyAPackOfferWaitsForAHundredCoinsAndComesOnce) {
  Returning(0, 99);
  DismissPopUps();
  EXPECT_FALSE(menu().user.HasFlag(User::USERFLAG_NO_SHOW_BUY_PACK_TIP));
  menu().user.SetCoins(100);
  menu().MainMenu();
  EXPECT_EQ(TopTitle(), "Buy Card Pack");
  EXPECT_NE(TopText().find("You have enough coins to buy a card pack!"), std::string::npos);
  EXPECT_TRUE(menu().user.HasFlag(User::USERFLAG_NO_SHOW_BUY_PACK_TIP));
  const int packs = menu().user.cardPacks;
  Press("Okay");  // the offer's only button: it tells, it does not spend
  Frames(3);
  EXPECT_EQ(TopDialog(), nullptr);
  EXPECT_EQ(menu().user.cardPacks, packs);
  EXPECT_EQ(menu().user.coins(), 100);
  menu().MainMenu();
  EXPECT_EQ(TopDialog(), nullptr);
}

TEST_F(PopupChainTest, AfterACampaignLevelThePassOpensTheCampaignsAndNoPromotion) {
  menu().user.completedSoloGames = 10;
  menu().CheckAndShowAllDialogs(After::JustCompletedCampaignGame);
  EXPECT_TRUE(menu().views[MainMenuManager::CAMPAIGNS_VIEW]->activeInHierarchy());
  EXPECT_EQ(menu()._premiumMarketingDialog.Get(), nullptr);
  EXPECT_FALSE(menu().user.HasFlag(User::USERFLAG_NO_SHOW_STEAM_STORE_DIALOG_1));
}

TEST_F(PopupChainTest, TheZimbrelBadgeDancesOpensItsDialogAndItsLinkEndsThePromotion) {
  SceneObject* promoObject = host->runtime().Instantiate(MarketingTemplates::ZIMBREL_PROMO, menu().views[2].Get());
  auto* promo = promoObject->GetComponent<ZimbrelPromo>();
  promo->ShowDancing();
  Frames(9);  // 0.3 seconds into the dance
  EXPECT_TRUE(promo->dancingParent->activeSelf());
  EXPECT_FALSE(promo->dialogParent->activeSelf());
  EXPECT_GT(promo->dancingParent->localScale.y, 1.05f);
  EXPECT_FLOAT_EQ(promo->dancingParent->localScale.x, 1);
  Click(promo->dancingParent.Get());
  EXPECT_FALSE(promo->dancingParent->activeSelf());
  EXPECT_TRUE(promo->dialogParent->activeSelf());
  Frames(3);
  Shot("zimbrel-promotion.png");
  SceneObject* icon = promo->dialogParent->FindDescendant("Icon");  // the green badge with its star
  EXPECT_GT(PixelsIn(icon, [](test::Rgb p) { return p.g > 110 && p.g > p.r + 50 && p.b < p.g; }), 3000);
  EXPECT_GT(PixelsIn(icon, [](test::Rgb p) { return p.r > 220 && p.g > 220 && p.b > 220; }), 300);
  CatchPages();
  Click(&promo->urlButton->gameObject());
  EXPECT_EQ(pages, std::vector<std::string>{menu().webAddresses.zimbrelStore});
  EXPECT_TRUE(menu().user.HasFlag(User::USERFLAG_NO_SHOW_ZIMBREL_1));
  EXPECT_FALSE(promo->dialogParent->activeSelf());
  promo->Hide();
  EXPECT_FALSE(promo->dancingParent->activeSelf());
}

}  // namespace
}  // namespace korvath
