// The Empire view's rewards in the offscreen window: a quest claimed and its reward granted on
// the local save, a grant the backend refuses played without celebration, and, against a real
// server, the privacy dialog of a new account and the claim of the previous month's reward.
#include <gtest/gtest.h>

#include "ShellTestSupport.h"
#include "cards/Card.h"
#include "cards/Stat.h"
#include "metagame/MetagameManager.h"
#include "metagame/RivalCard.h"
#include "metagame/QuestCard.h"
#include "metagame/QuestManager.h"
#include "metagame/QuestsView.h"
#include "platform/ui/ParticleEffect.h"
#include "presentation/GlowBadge.h"
#include "scene/EmpireScene.h"
#include "server/backend/AccountStore.h"
#include "server/backend/Database.h"
#include "presentation/IconInText.h"
#include "services/BackendClient.h"
#include "shell/ClaimableRewardUI.h"
#include "shell/EmpireView.h"
#include "services/UserStatsManager.h"
#include "shell/StatsView.h"

namespace korvath {
namespace {

class EmpireRewardTest : public test::ShellTest {
 protected:
  EmpireView& empire() { return *menu().views[MainMenuManager::EMPIRE_VIEW]->GetComponent<EmpireView>(); }
  // The first quest of the table paying coins (or else rival cards), complete in the first slot.
  const Quest& CompleteQuestPaying(bool coins, const std::string& rewardRivalID = "nairi") {
    for (const Quest& quest : QuestManager::instance->allQuests)
      if ((quest.rewardType() == Quest::RewardType::Coins) == coins && quest.questType() != Quest::QuestType::Tutorials) {
        User::QuestData held;
        held.questID = quest.id();
        held.progress = quest.count();
        if (!coins) held.rewardRivalID = rewardRivalID;
        menu().user.currentQuests.at(0) = held;
        return quest;
      }
    throw std::runtime_error("no such quest");
  }
  QuestCard& FirstCard() { return *empire().questsView->questCards.at(0); }
  int Celebrations(QuestCard& card) {
    auto* reward = card.gameObject().GetComponentInChildren<ClaimableRewardUI>(true);
    return static_cast<int>(reward->rewardParent->GetComponentsInChildren<ParticleEffect>(true).size());
  }
};

TEST_F(EmpireRewardTest, AClaimedQuestPaysItsCoinsAndCelebrates) {
  const Quest& quest = CompleteQuestPaying(true);
  const int coins = menu().user.coins();
  Click("Empire");
  QuestCard& card = FirstCard();
  ASSERT_TRUE(card.claimButton->gameObject().activeInHierarchy());
  auto* reward = card.gameObject().GetComponentInChildren<ClaimableRewardUI>();
  ASSERT_TRUE(reward->gold && reward->gold->gameObject().activeSelf());
  EXPECT_EQ(reward->gold->amount(), quest.rewardValue());
  Frames(5);
  Shot("empire-quests.png");
  Click(&card.claimButton->gameObject());
  Frames(3);
  EXPECT_EQ(menu().user.coins(), coins + quest.rewardValue());
  EXPECT_EQ(Celebrations(card), 1);
  EXPECT_EQ(TopDialog(), nullptr);  // the saving dialog closed
  for (const User::QuestData& held : menu().user.currentQuests)
    EXPECT_FALSE(held.questID == quest.id() && held.progress >= quest.count());  // claimed, not held
}

TEST_F(EmpireRewardTest, RivalCardsForARivalAtTheTopComeAsScience) {
  User::RivalData& rival = menu().user.GetRivalData("nairi");
  rival.xp = MetagameManager::maxRivalXP();
  const Quest& quest = CompleteQuestPaying(false);
  const int science = menu().user.science;
  Click("Empire");
  QuestCard& card = FirstCard();
  auto* reward = card.gameObject().GetComponentInChildren<ClaimableRewardUI>();
  EXPECT_TRUE(reward->rivalCard1->gameObject().activeSelf());
  Click(&card.claimButton->gameObject());
  Frames(3);
  // Each copy the rival cannot take is a rare rival's science, booked in the local save.
  EXPECT_EQ(menu().user.science, science + 25 * quest.rewardValue());
  EXPECT_EQ(Celebrations(card), 1);
  EXPECT_EQ(menu().user.GetRivalData("nairi").xp, MetagameManager::maxRivalXP());
  EXPECT_EQ(TopDialog(), nullptr);
}

TEST_F(EmpireRewardTest, RivalCardsRaiseTheRivalOnlyOnceBookedAndStopAtTheTop) {
  menu().user.GetRivalData("nairi").xp = MetagameManager::maxRivalXP() - 1;
  const Quest& quest = CompleteQuestPaying(false);
  ASSERT_GE(quest.rewardValue(), 1);
  Click("Empire");
  QuestCard& card = FirstCard();
  Click(&card.claimButton->gameObject());
  Frames(3);
  EXPECT_EQ(menu().user.GetRivalData("nairi").xp, MetagameManager::maxRivalXP());
  EXPECT_EQ(Celebrations(card), 1);
}

// Offline the Empire button never glows, whatever waits to be claimed.
TEST_F(EmpireRewardTest, OfflineTheEmpireButtonNeverGlows) {
  CompleteQuestPaying(true);
  Click("Empire");
  Key(SDLK_ESCAPE);
  ASSERT_TRUE(MainViewShown());
  EXPECT_FALSE(menu().empireButtonBadge->_glow);
}

// ---- against a real server --------------------------------------------------------------------------

class EmpireServerTest : public EmpireRewardTest {
 protected:
  void SetUp() override {
    Prepare();
    OpenOnServer();
    // The window's clock reads the server's month, as a device's does.
    if (auto* clock = dynamic_cast<ManualClock*>(&host->runtime().clock()))
      clock->SetUnixMillis(std::chrono::duration_cast<std::chrono::milliseconds>(
                               std::chrono::system_clock::now().time_since_epoch())
                               .count());
    Register("ada@example.com", "ada", "lovelace1");
  }
  // The account's quests on the server at the progress its checked matches booked.
  void BookQuestProgressOnServer(const std::string& questID, int progress) {
    auto connection = server::OpenDatabase(this->server->Database())->Connect();
    server::AccountStore store(*connection);
    server::InTransaction(*connection, [&] {
      auto account = store.Load(std::stoll(menu().user.userID), true);
      ASSERT_TRUE(account);
      for (auto& held : account->profile["currentQuests"])
        if (held["questID"] == questID) held["progress"] = progress;
      store.SaveProfile(*account);
    });
  }
};

// Registering accepts the policy in its dialog; an account without the acceptance is asked when it loads.
TEST_F(EmpireServerTest, AnAccountThatDidNotAcceptThePrivacyPolicyIsAskedAboveAllElse) {
  EXPECT_TRUE(menu().user.HasFlag(User::USERFLAG_ACCEPTED_GDPR_DIALOG));
  EXPECT_NE(TopTitle(), "Awesome Privacy Policy");
  DismissPopUps();
  bool removed = false;
  BackendClient::instance->RemoveFlag(User::USERFLAG_ACCEPTED_GDPR_DIALOG, [&removed](bool) { removed = true; });
  WaitFor([&removed] { return removed; });
  menu().GoOnline();  // the account downloads again
  WaitFor([this] { return TopTitle() == "Awesome Privacy Policy"; });
  ASSERT_EQ(TopTitle(), "Awesome Privacy Policy");
  EXPECT_EQ(TopDialog()->gameObject().parent(), DialogManager::instance->GDPRDialogParent.Get());
  Frames(5);
  Shot("privacy.png");
  std::vector<std::string> pages;
  menu().roads.openPage = [&pages](const std::string& url) { pages.push_back(url); };
  Press("Privacy Policy");  // a link: the dialog stays
  EXPECT_EQ(pages, std::vector<std::string>{menu().webAddresses.privacyPolicy});
  ASSERT_EQ(TopTitle(), "Awesome Privacy Policy");
  Press("Accept");
  WaitFor([this] { return menu().user.HasFlag(User::USERFLAG_ACCEPTED_GDPR_DIALOG); });
  EXPECT_TRUE(menu().user.HasFlag(User::USERFLAG_ACCEPTED_GDPR_DIALOG));
  EXPECT_NE(TopTitle(), "Awesome Privacy Policy");
  menu().CheckAndShowGDPRDialog(false);  // shown once a session, and accepted
  EXPECT_NE(TopTitle(), "Awesome Privacy Policy");
}

TEST_F(EmpireServerTest, TheEmpireButtonGlowsWhileAQuestWaitsToBeClaimed) {
  DismissPopUps();
  EXPECT_FALSE(menu().empireButtonBadge->_glow);
  CompleteQuestPaying(true);
  Click("Empire");
  Key(SDLK_ESCAPE);
  ASSERT_TRUE(MainViewShown());
  EXPECT_TRUE(menu().empireButtonBadge->_glow);
  Frames(5);
  Shot("empire-badge.png");
}

TEST_F(EmpireServerTest, ThePreviousMonthIsClaimedOnceAndPaysWhatTheServerGrants) {
  DismissPopUps();
  WaitFor([this] { return TopDialog() == nullptr && !OpenQuestsDialog(); });
  DismissPopUps();
  Click("Empire");
  StatsView& stats = *empire().statsView;
  ASSERT_TRUE(stats.gameObject().activeInHierarchy());
  EXPECT_NE(stats.infoText->text.find("Win up to 1000"), std::string::npos);
  EXPECT_EQ(stats.infoText->GetComponent<IconInText>()->embeddedIcons.size(), 1u);  // the coin
  WaitFor([&stats] { return stats.claimRewardButton->gameObject().activeInHierarchy(); });
  ASSERT_TRUE(stats.claimRewardButton->gameObject().activeInHierarchy());  // a new account may claim
  EXPECT_EQ(stats.thisMonthRank->text, "\u2013");
  EXPECT_EQ(stats.thisMonthRankDetails->text, "Play at least 1 multiplayer game to Rank");
  Frames(5);
  Shot("empire-ladder.png");
  {
    // The coin of the explanation is drawn as an icon, in the line.
    SurfacePtr shot = host->Capture();
    Component* coin = stats.infoText->GetComponent<IconInText>()->embeddedIcons.at(0).Get();
    ASSERT_TRUE(coin);
    Vec2 corners[4];
    coin->gameObject().GetWorldCorners(corners);
    Vec2 at = Canvas::WorldToScreen(host->runtime(), (corners[0] + corners[2]) / 2);
    int gold = 0;
    for (int y = static_cast<int>(at.y) - 12; y < static_cast<int>(at.y) + 12; ++y)
      for (int x = static_cast<int>(at.x) - 12; x < static_cast<int>(at.x) + 12; ++x) {
        test::Rgb p = test::PixelAt(shot.get(), x, y);
        gold += p.r > 190 && p.g > 150 && p.b < 120;
      }
    EXPECT_GT(gold, 200);
    // The header: title, Leaders and the explanation on one line under them, none over another.
    SceneObject& panel = stats.gameObject();
    EXPECT_EQ(stats.infoText->lineCount(), 1);
    const Rect title = ScreenRect(*panel.FindChild("Title")), leaders = ScreenRect(stats.viewLeadersButton->gameObject());
    const Rect info = ScreenRect(stats.infoText->gameObject()), icon = ScreenRect(coin->gameObject());
    for (const Rect& part : {title, leaders, info, icon}) EXPECT_TRUE(Inside(part, ScreenRect(panel)));
    EXPECT_FALSE(Overlap(title, leaders));
    for (const Rect& above : {title, leaders}) {
      EXPECT_FALSE(Overlap(above, info));
      EXPECT_FALSE(Overlap(above, icon));
    }
  }
  const int coins = menu().user.coins();
  Click(&stats.claimRewardButton->gameObject());
  WaitFor([this] { return TopTitle() == "No reward"; });
  EXPECT_EQ(TopTitle(), "No reward");  // no place last month: the server granted nothing
  EXPECT_EQ(TopText(), "You did not rank last month.");
  EXPECT_EQ(menu().user.coins(), coins);
  EXPECT_FALSE(stats.claimRewardButton->gameObject().activeInHierarchy());
  Press("Okay");
  stats.HandleClaimReward();  // spent for the month
  Frames(3);
  EXPECT_EQ(TopDialog(), nullptr);
}

// A quest paying a rival's copies is claimed online: the server books the copies with the claim,
// the profile shows what it answered and the unlocked rival is celebrated.
TEST_F(EmpireServerTest, AQuestPayingRivalCopiesIsGrantedByTheServer) {
  DismissPopUps();
  WaitFor([this] { return TopDialog() == nullptr && !OpenQuestsDialog(); });
  DismissPopUps();
  ASSERT_EQ(menu().user.GetRivalXP("lorenzo"), 0);  // a rare rival the account starts without
  const Quest& quest = CompleteQuestPaying(false, "lorenzo");
  std::optional<bool> saved;
  BackendClient::instance->SetCurrentQuests(menu().user.currentQuests, std::nullopt, std::nullopt, std::nullopt,
                                                [&saved](bool success) { saved = success; });
  WaitFor([&saved] { return saved.has_value(); });
  ASSERT_TRUE(saved.value_or(false));
  BookQuestProgressOnServer(quest.id(), quest.count());
  Click("Empire");
  QuestCard& card = FirstCard();
  ASSERT_TRUE(card.claimButton->gameObject().activeInHierarchy());
  Click(&card.claimButton->gameObject());
  WaitFor([this] { return TopTitle() == "Lorenzo is unlocked!"; });
  EXPECT_EQ(TopTitle(), "Lorenzo is unlocked!");  // two copies complete the first level
  EXPECT_EQ(menu().user.GetRivalXP("lorenzo"), quest.rewardValue());
  EXPECT_EQ(Celebrations(card), 1);
  for (const User::QuestData& held : menu().user.currentQuests) EXPECT_NE(held.questID, quest.id());
}

TEST_F(EmpireServerTest, AClaimStartedAfterGoingOfflineEndsItsSavingDialog) {
  DismissPopUps();
  WaitFor([this] { return TopDialog() == nullptr && !OpenQuestsDialog(); });
  DismissPopUps();
  Click("Empire");
  StatsView& stats = *empire().statsView;
  WaitFor([&stats] { return stats.claimRewardButton->gameObject().activeInHierarchy(); });
  menu().isOffline = true;  // the read sends nothing offline and reports failure
  stats.HandleClaimReward();
  Frames(3);
  EXPECT_EQ(TopDialog(), nullptr);
  EXPECT_TRUE(UserStatsManager::instance->CanClaimPreviousReward());
}

}  // namespace
}  // namespace korvath
