// Pack opening in the offscreen window, driven with the mouse: a pack opened offline shows what
// the save booked, one opened against a real server shows what the server drew and booked; taps
// before the deal has landed do nothing; copies beyond a rival's full experience come as science;
// nothing left to unlock keeps the pack; the main menu's badge; and pictures of the view.
#include <SDL_image.h>

#include <algorithm>
#include <set>

#include "ShellDriver.h"
#include "cards/Card.h"
#include "cards/GameData.h"
#include "cards/Stat.h"
#include "metagame/MetagameManager.h"
#include "metagame/RivalCard.h"
#include "platform/ui/InputField.h"
#include "presentation/CardEffects.h"
#include "presentation/GlowBadge.h"
#include "services/BackendClient.h"
#include "shell/CardPack.h"
#include "shell/OpenCardPackView.h"
#include "shell/ShopCard.h"
#include "shell/ShopView.h"

namespace korvath {
namespace {

class OpenCardPackViewTest : public test::ShellDriver {
 protected:
  void SetUp() override {
    ShellDriver::SetUp();
    Open();
  }
  OpenCardPackView& view() { return *menu().views[3]->GetComponent<OpenCardPackView>(); }
  bool ViewShown() { return menu().views[3]->activeInHierarchy(); }
  // The items of the pack on screen, face down or turned.
  std::vector<SceneObject*> Items() {
    std::vector<SceneObject*> items;
    for (auto* list : {&view().openCardPackViewCards, &view().doneCardPackViewCards})
      for (const Ref<SceneObject>& item : *list) items.push_back(item.Get());
    return items;
  }
  static bool FaceDown(SceneObject* item) { return item->GetComponent<CardEffects>()->IsCardBackImageActive(); }
  // Taps every item, reading the rival dialogs that come up on the way.
  void TurnAll() {
    for (SceneObject* item : Items()) {
      Click(item);
      while (TopDialog()) Press("Okay");
    }
  }
  // What a pack shows: card ids, and a rival id for each rival copy.
  std::multiset<std::string> Shown() {
    std::multiset<std::string> ids;
    for (SceneObject* item : Items()) {
      if (Card* card = item->GetComponent<Card>()) ids.insert(card->cardID);
      else ids.insert(item->GetComponent<RivalCard>()->rivalID);
    }
    return ids;
  }
  struct Profile {
    std::vector<std::string> cards;
    std::map<std::string, int> xp;
  };
  Profile Take() {
    Profile p{user().unlockedCards(), {}};
    for (const User::RivalData& rival : user().unlockedRivals) p.xp[rival.rivalID] = rival.xp;
    return p;
  }
  // What the profile gained between two moments, in the pack's terms.
  static std::multiset<std::string> Gained(const Profile& before, const Profile& after) {
    std::multiset<std::string> ids;
    for (const std::string& id : after.cards)
      if (std::find(before.cards.begin(), before.cards.end(), id) == before.cards.end()) ids.insert(id);
    for (const auto& [rivalID, xp] : after.xp) {
      auto was = before.xp.find(rivalID);
      for (int i = was == before.xp.end() ? 0 : was->second; i < xp; ++i) ids.insert(rivalID);
    }
    return ids;
  }
  void Deal() { Frames(45); }
};

TEST_F(OpenCardPackViewTest, APackOpenedOfflineShowsWhatTheSaveBookedTurnedOverOneByOne) {
  user().cardPacks = 2;
  menu().RefreshUI();
  Click("CardPacks");
  ASSERT_TRUE(ViewShown());
  EXPECT_EQ(view().cardPackText->text, "2");
  EXPECT_TRUE(view().openCardPackButton->activeSelf());
  EXPECT_FALSE(view().storeButton->activeSelf());
  const int left = GameData::instance->NumUnlockablesLeft();
  EXPECT_EQ(view().cardPacksLeftText->text,
            std::to_string(OpenCardPackView::CardPacksLeft(left)) + " card packs left to gain all knowledge");
  Frames(30);  // the pack bobs
  EXPECT_GT(view().openCardPackButton->localPosition().y, 0.5f);
  Shot("pack_ready.png");

  for (int pack = 2; pack >= 1; --pack) {
    SCOPED_TRACE(pack);
    const Profile before = Take();
    Click(view().openCardPackButton.Get());
    EXPECT_EQ(user().cardPacks, pack - 1);
    EXPECT_EQ(Items().size(), 3u);
    EXPECT_EQ(Shown(), Gained(before, Take()));  // every item is booked, none the player had
    // The deal is still under way: a tap turns nothing.
    EXPECT_FALSE(view().handleClicksOnBacks);
    Click(Items().front());
    EXPECT_TRUE(FaceDown(Items().front()));
    Deal();
    EXPECT_TRUE(view().handleClicksOnBacks);
    for (size_t i = 0; i < view().targetLocationObjects.size(); ++i) {
      SceneObject* landed = view().openCardPackViewCards[i].Get();
      EXPECT_LT((landed->position() - view().targetLocationObjects[i]->position()).Length(), 12.0f);
    }
    if (pack == 2) Shot("pack_dealt.png");
    EXPECT_FALSE(view().doneButton->activeSelf());
    TurnAll();
    for (SceneObject* item : Items()) EXPECT_FALSE(FaceDown(item));
    EXPECT_TRUE(view().doneButton->activeSelf());
    if (pack == 2) {
      Frames(30);
      Shot("pack_turned.png");
      for (SceneObject* item : Items()) {
        Card* card = item->GetComponent<Card>();
        const Text* name = card ? card->titleText.Get() : item->GetComponent<RivalCard>()->titleText.Get();
        EXPECT_TRUE(Drawn(name)) << item->name();
      }
    }
    Click(view().doneButton.Get());
    if (pack == 2) {
      EXPECT_TRUE(ViewShown());
      EXPECT_EQ(view().cardPackText->text, "1");
    }
  }
  EXPECT_FALSE(ViewShown());  // the last pack done: the main menu
  EXPECT_TRUE(menu().views[MainMenuManager::MAIN_MENU_VIEW]->activeInHierarchy());
}

// The main menu's pack button: the pack view with a pack, else the offer of one for its price,
// else what a pack costs.
TEST_F(OpenCardPackViewTest, ThePackButtonOpensAPackOrOffersOneOrSaysWhatItCosts) {
  struct Case {
    int packs, coins;
    const char* title;
  } cases[] = {{1, 0, ""}, {0, 100, "Buy Card Pack"}, {0, 99, "Not enough coins"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.coins);
    user().cardPacks = c.packs;
    user().SetCoinsWithoutSavingLocally(c.coins);
    Click("CardPacks");
    EXPECT_EQ(ViewShown(), c.packs > 0);
    EXPECT_EQ(TopTitle(), c.title);
    if (Dialog* dialog = TopDialog()) {
      if (dialog->closeButton->gameObject().activeInHierarchy()) Click(&dialog->closeButton->gameObject());
      else Press("Okay");
    }
    if (ViewShown()) Click(view().backButton.Get());
    EXPECT_EQ(TopDialog(), nullptr);
    EXPECT_TRUE(MainViewShown());
  }
}

TEST_F(OpenCardPackViewTest, WithoutAPackTheViewOffersTheStoreWhichOpensTheShop) {
  user().cardPacks = 0;
  menu().OpenCardPackView();  // as after the last pack
  ASSERT_TRUE(ViewShown());
  EXPECT_FALSE(view().openCardPackButton->activeSelf());
  EXPECT_TRUE(view().storeButton->activeSelf());
  EXPECT_TRUE(view().statusTextObject->activeSelf());
  Shot("pack_none.png");
  Click(view().storeButton.Get());
  EXPECT_FALSE(ViewShown());
  ShopView* shop = ShopView::Current();
  ASSERT_TRUE(shop && shop->gameObject().activeInHierarchy());
  EXPECT_EQ(shop->currentPage, ShopView::CARD_PACKS_PAGE);
  ASSERT_FALSE(shop->allCards.empty());
  EXPECT_TRUE(shop->allCards.front()->gameObject().activeInHierarchy());
}

TEST_F(OpenCardPackViewTest, LeavingDuringTheRevealGivesTheItemsBack) {
  user().cardPacks = 2;
  Click("CardPacks");
  Click(view().openCardPackButton.Get());
  Frames(5);  // mid-deal
  menu().MainMenu();  // as the back key leaves
  EXPECT_FALSE(ViewShown());
  EXPECT_TRUE(Items().empty());
  Frames(30);
  Click("CardPacks");
  EXPECT_TRUE(Items().empty());
  EXPECT_TRUE(view().openCardPackButton->activeSelf());
  EXPECT_EQ(view().cardPackText->text, "1");
}

TEST_F(OpenCardPackViewTest, NothingLeftToUnlockKeepsThePack) {
  user().SetUnlockedCardsWithoutSavingLocally(GameData::instance->GetUnlockableCards());
  for (const Rival& rival : GameData::instance->rivals) user().GetRivalData(rival.rivalID).xp = MetagameManager::maxRivalXP();
  user().cardPacks = 1;
  Click("CardPacks");
  EXPECT_EQ(view().cardPacksLeftText->text, "0 card packs left to gain all knowledge");
  Click(view().openCardPackButton.Get());
  EXPECT_EQ(TopTitle(), "Congratulations!");
  EXPECT_EQ(TopText(), "You have unlocked everything!");
  Press("Cool!");
  EXPECT_EQ(user().cardPacks, 1);
  EXPECT_TRUE(Items().empty());
  EXPECT_FALSE(view().openCardPackButton->activeSelf());
  EXPECT_TRUE(view().backButton->activeSelf());
}

TEST_F(OpenCardPackViewTest, TwoCopiesOfARivalReportItsExperienceInTheOrderTheyAreTurned) {
  // Only lorenzo is left to collect, at 1 experience: the pack holds three of its copies.
  user().SetUnlockedCardsWithoutSavingLocally(GameData::instance->GetUnlockableCards());
  for (const Rival& rival : GameData::instance->rivals) user().GetRivalData(rival.rivalID).xp = MetagameManager::maxRivalXP();
  user().GetRivalData("lorenzo").xp = 1;
  user().cardPacks = 1;
  Click("CardPacks");
  Click(view().openCardPackButton.Get());
  EXPECT_EQ(Shown(), (std::multiset<std::string>{"lorenzo", "lorenzo", "lorenzo"}));
  EXPECT_EQ(user().GetRivalXP("lorenzo"), 4);
  Deal();
  // The last item is turned first: it reports 2, the unlock.
  Click(Items().back());
  EXPECT_EQ(TopTitle(), GameData::instance->GetRivalByID("lorenzo")->rivalName + " is unlocked!");
  Press("Okay");
  Click(Items().front());
  EXPECT_EQ(TopDialog(), nullptr);  // 3: no level
}

TEST_F(OpenCardPackViewTest, CopiesBeyondFullExperienceComeAsScienceThatFliesIntoTheTotal) {
  // The developer pack of three lorenzo copies, at 7 of 8: one copy and two of science.
  user().GetRivalData("lorenzo").xp = MetagameManager::maxRivalXP() - 1;
  user().cardPacks = 1;
  user().science = 10;
  Click("CardPacks");
  view().CheatRivalPack();
  const int gain = MetagameManager::ScienceGain(GameData::instance->GetRarityOfRivalID("lorenzo"));
  EXPECT_EQ(user().GetRivalXP("lorenzo"), MetagameManager::maxRivalXP());
  EXPECT_EQ(user().science, 10 + 2 * gain);
  EXPECT_EQ(view().totalScienceStat->amount(), 10);
  int withScience = 0;
  for (SceneObject* item : Items()) withScience += item->GetComponent<CardEffects>()->GetScienceStat() != nullptr;
  EXPECT_EQ(withScience, 2);
  Deal();
  TurnAll();
  Frames(60);
  EXPECT_EQ(view().totalScienceStat->amount(), user().science);
  EXPECT_EQ(view().pendingScienceToAdd, 0);
}

TEST_F(OpenCardPackViewTest, TheBadgeGlowsWithAPackOrTheCoinsForOne) {
  struct Case {
    int coins, packs;
    bool glows;
  } cases[] = {{100, 0, true}, {0, 1, true}, {99, 0, false}, {0, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.coins);
    user().SetCoinsWithoutSavingLocally(c.coins);
    user().cardPacks = c.packs;
    menu().RefreshUI();
    EXPECT_EQ(menu().cardPackBadge->countText->text, std::to_string(c.packs));
    EXPECT_EQ(static_cast<bool>(menu().cardPackBadge->GetComponent<GlowBadge>()->_glow), c.glows);
  }
  EXPECT_EQ(OpenCardPackView::CardPacksLeft(4), 2);
  EXPECT_EQ(OpenCardPackView::CardPacksLeft(3), 1);
  EXPECT_EQ(OpenCardPackView::CardPacksLeft(0), 0);
}

// ---- against a real server ----------------------------------------------------------------------------

class OpenCardPackServerTest : public OpenCardPackViewTest {
 protected:
  void SetUp() override {
    ShellDriver::SetUp();
    OpenOnServer();
  }
};

TEST_F(OpenCardPackServerTest, APackOpenedOnlineShowsWhatTheServerDrewAndBooked) {
  Register("pack@example.com", "packer", "openpacks1");
  DismissPopUps();  // a new account's welcome
  // The pack's 100 coins, earned as a player earns them: two tutorials' first completions.
  ASSERT_TRUE(PlayTutorial(0));
  DismissPopUps();
  ASSERT_TRUE(PlayTutorial(1));
  DismissPopUps();
  ASSERT_EQ(user().coins(), 100);
  bool bought = false;
  BackendClient::instance->BuyCardPack(100, 1, [&](bool success) { bought = success; });
  WaitFor([&] { return bought; });
  ASSERT_TRUE(bought);
  EXPECT_EQ(user().cardPacks, 1);

  Click("CardPacks");
  const Profile before = Take();
  Click(view().openCardPackButton.Get());
  WaitFor([this] { return !Items().empty(); });
  EXPECT_EQ(user().cardPacks, 0);
  EXPECT_EQ(Items().size(), 3u);
  EXPECT_EQ(Shown(), Gained(before, Take()));
  Deal();
  TurnAll();
  EXPECT_TRUE(view().doneButton->activeSelf());
}

}  // namespace
}  // namespace korvath
