// The campaigns view in the window, driven by pointer events on a profile of the test's making:
// unlocking the campaign and starting its first level, claiming a beaten level offline and
// against a server (which books the claim and its reward in one step), and the view's picture.
#include "ShellViewFixture.h"
#include "app/WindowMatch.h"
#include "cards/Card.h"
#include "cards/Stat.h"
#include "engine/GameEngine.h"
#include "presentation/StaticTooltipShower.h"
#include "scripted/Campaign.h"
#include "scripted/CampaignLevel.h"
#include "services/BackendClient.h"
#include "services/MetricsManager.h"
#include "shell/CampaignLevelCard.h"
#include "shell/CampaignsView.h"
#include "tests/server/PlayedRecord.h"

namespace korvath {
namespace {

class CampaignsViewTest : public test::ShellViewTest {
 protected:
  CampaignsView& View() { return *menu().views[5]->GetComponent<CampaignsView>(); }
  void OpenView() {
    Click("Campaigns");
    Frames(2);
    ASSERT_TRUE(menu().views[5]->activeSelf());
  }
  CampaignLevelCard& Level(size_t i) { return *View().allCards.at(i); }
  bool Playable(size_t i) { return Level(i).playButton->interactable(); }
  bool Claimable(size_t i) { return Level(i).claimButton->gameObject().activeSelf(); }
  bool UnlockShown() { return View().buyPartCoinsParent->activeSelf(); }
  void ChoosePart(int part) { Click(View().partCards.at(static_cast<size_t>(part))); }
  static LocalUserData Save(int levelCompleted, int levelClaimed) {
    LocalUserData save;
    save.unlockedRivals = {User::RivalData("ziana"), User::RivalData("nairi"), User::RivalData("kubra")};
    save.ownedCampaigns = {{"newtricks", 3, levelCompleted, levelClaimed}};
    return save;
  }
  void PassTheReloadPause() { Frames(45); }
};

TEST_F(CampaignsViewTest, UnlockingTheCampaignOpensItsFirstLevel) {
  OpenOffline(LocalUserData{});
  OpenView();
  CampaignsView& view = View();
  EXPECT_EQ(view.currentCampaignID, "newtricks");
  EXPECT_EQ(view.description->text, "Old Rivals, New Tricks");
  EXPECT_EQ(view.selectedPartTitle->text, "Part I. The Prince-in-Hiding");
  // Without a record: the unlock on part I only, and nothing to play.
  EXPECT_TRUE(UnlockShown());
  EXPECT_EQ(view.buyPartLabel->text, "Play Campaign");
  EXPECT_FALSE(Playable(0));
  EXPECT_FALSE(Playable(1));
  EXPECT_EQ(Level(0).playButtonTooltip->tipsString, "");
  EXPECT_EQ(Level(1).playButtonTooltip->tipsString, "Beat previous level to unlock");
  EXPECT_FALSE(Claimable(0));
  ChoosePart(1);
  EXPECT_EQ(view.currentPartIndex, 1);
  EXPECT_FALSE(UnlockShown());
  EXPECT_FALSE(view.cantPlayYetText->gameObject().activeSelf());
  EXPECT_EQ(Level(0).titleText->text, "Normal Level");
  EXPECT_EQ(Level(1).titleText->text, "Hard Level");

  ChoosePart(0);
  Click(view.buyPartCoinsParent.Get());
  EXPECT_EQ(TopTitle(), "Play Campaign");
  EXPECT_EQ(TopText(), "Campaign levels are very challenging.  Are you sure you're ready?");
  Press("Yes!");
  EXPECT_EQ(TopTitle(), "Success");
  EXPECT_EQ(TopText(), "You unlocked campaign levels!");
  Press("Okay");
  ASSERT_NE(menu().user.GetOwnedCampaignDataByID("newtricks", false), nullptr);
  EXPECT_EQ(menu().user.GetOwnedCampaignDataByID("newtricks", false)->numParts, 3);
  EXPECT_FALSE(UnlockShown());
  EXPECT_TRUE(Playable(0));
  EXPECT_FALSE(Playable(1));
  ChoosePart(1);
  EXPECT_FALSE(UnlockShown());
  ASSERT_TRUE(view.cantPlayYetText->gameObject().activeSelf());
  EXPECT_EQ(view.cantPlayYetText->text, "Complete Part I to play Part II of the Campaign.");

  // The first level lets the player pin cards: it starts as a campaign match past the loadout.
  ChoosePart(0);
  Click(Level(0).playButton);
  ASSERT_FALSE(shell->inMatch());
  Click("PlayLoadout");
  Frames(3);
  ASSERT_TRUE(shell->inMatch());
  ASSERT_NE(shell->match()->match().engine().campaignLevel, nullptr);
  EXPECT_EQ(shell->match()->match().engine().campaignLevel->levelID(), "newtricks_0");
}

// A level played to its end leads back to the campaigns view, not to the main menu.
TEST_F(CampaignsViewTest, ALevelPlayedToItsEndLeadsBackToTheCampaigns) {
  LocalUserData save = Save(0, 0);
  for (User::RivalData& rival : save.unlockedRivals) rival.xp = 2;  // each with its first slot
  OpenOffline(save);
  OpenView();
  ChoosePart(0);
  ASSERT_TRUE(Playable(0));
  Click(Level(0).playButton);
  Click("PlayLoadout");
  Frames(3);
  PlayToTheMenus();
  EXPECT_TRUE(menu().views[MainMenuManager::CAMPAIGNS_VIEW]->activeInHierarchy());
  EXPECT_FALSE(MainViewShown());
}

// Offline the local save books the claim and the card together; the part then reads completed
// and the next part's first level opens.
TEST_F(CampaignsViewTest, ClaimingABeatenHardLevelOfflineUnlocksItsCard) {
  OpenOffline(Save(1, 0));
  OpenView();
  CampaignsView& view = View();
  EXPECT_EQ(view.partCards[0]->cardID, "princeinhiding");
  EXPECT_EQ(view.partCards[0]->shortSpecial.rfind("Beat Part ", 0), 0u);  // beaten, not yet claimed
  EXPECT_FALSE(Claimable(0));
  ASSERT_TRUE(Claimable(1));
  EXPECT_TRUE(Playable(1));
  Click(Level(1).claimButton);
  EXPECT_FALSE(Claimable(1));
  const std::vector<std::string>& cards = menu().user.unlockedCards();
  EXPECT_NE(std::find(cards.begin(), cards.end(), "princeinhiding"), cards.end());
  PassTheReloadPause();
  EXPECT_EQ(View().partCards[0]->shortSpecial, "Completed");
  EXPECT_FALSE(Claimable(1));
  EXPECT_TRUE(Playable(1));  // a claimed level can be played again
  LocalUserData saved = SavedProfile();
  ASSERT_EQ(saved.ownedCampaigns.size(), 1u);
  EXPECT_EQ(saved.ownedCampaigns[0].levelClaimed, 1);
  EXPECT_NE(std::find(saved.unlockedCards.begin(), saved.unlockedCards.end(), "princeinhiding"),
            saved.unlockedCards.end());
  ChoosePart(1);
  EXPECT_TRUE(Playable(0));
  EXPECT_FALSE(view.cantPlayYetText->gameObject().activeSelf());
}

// The server books the claim with its reward; a claim it refuses grants nothing and the claim
// button comes back.
TEST_F(CampaignsViewTest, AClaimIsGrantedWithItsRewardOnlyWhenTheServerBooksIt) {
  OpenOnline("cato");
  OpenView();
  Click(View().buyPartCoinsParent.Get());
  Press("Yes!");
  WaitFor([this] { return TopTitle() == "Success"; });
  ASSERT_EQ(TopTitle(), "Success");
  Press("Okay");
  ASSERT_TRUE(Playable(0));

  // Beaten on this device only: the server has no such win and refuses the claim.
  menu().user.GetOwnedCampaignDataByID("newtricks", false)->levelCompleted = 0;
  View().Load();
  ASSERT_TRUE(Claimable(0));
  Click(Level(0).claimButton);
  WaitFor([this] { return TopTitle() == "Error"; });
  ASSERT_EQ(TopTitle(), "Error");
  Press("Okay");
  Frames(2);
  EXPECT_EQ(menu().user.GetRivalXP("lorenzo"), 0);
  EXPECT_EQ(menu().user.GetOwnedCampaignDataByID("newtricks", false)->levelClaimed, -1);
  EXPECT_TRUE(Claimable(0));

  // Won in a match on the server's ticket, whose record the server checked: the rival copies
  // arrive with the claim.
  std::string ticketID, record;
  for (int attempt = 0; attempt < 8 && record.empty(); ++attempt) {
    std::optional<int32_t> seed;
    BackendClient::instance->StartMatch(MetricsManager::GAME_TYPE_CAMPAIGN, "newtricks_0",
                                            [&](bool, const std::string& id, int32_t s) {
                                              ticketID = id;
                                              seed = s;
                                            });
    WaitFor([&seed] { return seed.has_value(); });
    ASSERT_TRUE(seed && *seed > 0);
    record = test::PlayedRecord(*seed, "newtricks_0");
  }
  ASSERT_FALSE(record.empty());
  bool booked = false;
  BackendClient::instance->BookMatch(ticketID, MetricsManager::GAME_TYPE_CAMPAIGN, "Won", record,
                                         [&booked](bool success) { booked = success; });
  WaitFor([&booked] { return booked; });
  ASSERT_TRUE(booked);
  Click(Level(0).claimButton);
  WaitFor([this] { return TopTitle() == "Lorenzo is unlocked!"; });
  EXPECT_EQ(TopTitle(), "Lorenzo is unlocked!");
  EXPECT_EQ(menu().user.GetRivalXP("lorenzo"), 2);
  EXPECT_EQ(menu().user.GetOwnedCampaignDataByID("newtricks", false)->levelClaimed, 0);
  PassTheReloadPause();
  EXPECT_FALSE(Claimable(0));
  EXPECT_TRUE(Playable(1));
}

// The view with a level to claim: the tabs, the parts with their names, the part's story and
// both level cards with their buttons, each drawn.
TEST_F(CampaignsViewTest, PictureWithALevelToClaim) {
  OpenOffline(Save(0, -1));
  OpenView();
  Frames(45);
  Shot("campaigns_view.png");
  CampaignsView& view = View();
  EXPECT_TRUE(Drawn(view.description.Get()));
  EXPECT_TRUE(Drawn(view.selectedPartTitle.Get()));
  EXPECT_TRUE(Drawn(view.selectedPartDescription.Get()));
  EXPECT_TRUE(Drawn(view.slotDescriptions[2].Get()));
  EXPECT_EQ(view.slotDescriptions[2]->text, "III. " + Level(0).campaignLevel->campaign()->levels[4]->partName);
  EXPECT_TRUE(Drawn(view.partCards[1]->titleText.Get()));
  // Each part card wears its reward card's type from its first frame on.
  EXPECT_EQ(view.partCards[0]->typeStat->spriteKey, "U");
  EXPECT_EQ(view.partCards[1]->typeStat->spriteKey, "F");
  EXPECT_TRUE(Drawn(Level(0).titleText.Get()));
  EXPECT_TRUE(Drawn(Level(1).specialRuleText.Get()));
  EXPECT_TRUE(Drawn(Level(0).claimButton->gameObject().GetComponentInChildren<Text>()));
  EXPECT_TRUE(Drawn(view.infoText.Get()));
  EXPECT_TRUE(view.slotGlow->gameObject().activeSelf());
}

}  // namespace
}  // namespace korvath
