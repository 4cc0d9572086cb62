// The shop in the offscreen window on the local save: its one page of card packs, buying with
// and without enough coins, the custom chat message's purchase and text, and its picture.
#include <gtest/gtest.h>

#include <memory>

#include "ShellTestSupport.h"
#include "cards/Card.h"
#include "cards/Stat.h"
#include "metagame/LocalStorageManager.h"
#include "metagame/MetagameManager.h"
#include "presentation/FilterButton.h"
#include "scene/ShopScene.h"
#include "shell/ShopCard.h"
#include "shell/ShopView.h"
#include "services/WordFilter.h"

namespace korvath {
namespace {

class ShopViewTest : public test::ShellTest {
 protected:
  ShopView& shop() { return *menu().views[MainMenuManager::SHOP_VIEW]->GetComponent<ShopView>(); }
  std::vector<ShopCard*> ShownTiles() {
    std::vector<ShopCard*> shown;
    for (const Ref<ShopCard>& tile : shop().allCards)
      if (tile && tile->gameObject().activeInHierarchy()) shown.push_back(tile.Get());
    return shown;
  }
  void SetCoins(int coins) { menu().user.SetCoins(coins); }
};

TEST_F(ShopViewTest, TheShopShowsOnePackTileAndSellsItOnlyForEnoughCoins) {
  SetCoins(99);
  const int packs = menu().user.cardPacks;
  Click("Shop");
  ASSERT_TRUE(menu().views[MainMenuManager::SHOP_VIEW]->activeInHierarchy());
  ASSERT_EQ(shop().filterButtons.size(), 3u);
  int tabsShown = 0;
  for (const Ref<FilterButton>& tab : shop().filterButtons) tabsShown += tab->gameObject().activeSelf();
  EXPECT_EQ(tabsShown, 1);
  EXPECT_TRUE(shop().filterButtons[0]->gameObject().activeSelf());
  EXPECT_EQ(shop().allCards.size(), 6u);
  std::vector<ShopCard*> tiles = ShownTiles();
  ASSERT_EQ(tiles.size(), 1u);
  ShopCard& tile = *tiles[0];
  EXPECT_EQ(tile.label->text, "1 Card Pack");
  EXPECT_EQ(tile.cardPackCountText->text, "1");
  ASSERT_TRUE(tile.costStat);
  EXPECT_EQ(tile.costStat->amount(), 100);
  EXPECT_FALSE(tile.discountBadge->activeSelf());

  Click(&tile.gameObject());
  EXPECT_EQ(TopTitle(), "Not enough coins");
  EXPECT_EQ(TopText(), "Earn coins by playing games and completing missions.");
  Press("Okay");
  EXPECT_EQ(menu().user.coins(), 99);
  EXPECT_EQ(menu().user.cardPacks, packs);

  SetCoins(100);
  Click(&tile.gameObject());
  Frames(3);
  EXPECT_EQ(TopTitle(), "Success");
  EXPECT_EQ(TopText(), "You bought 1 card pack.");
  EXPECT_EQ(menu().user.coins(), 0);
  EXPECT_EQ(menu().user.cardPacks, packs + 1);
  ASSERT_EQ(ShownTiles().size(), 1u);  // the shop was loaded again, its tile reused
  EXPECT_EQ(ShownTiles()[0], &tile);
  Press("Open");
  EXPECT_TRUE(menu().views[3]->activeInHierarchy());  // the pack opening
  EXPECT_EQ(TopDialog(), nullptr);

  // The purchase outlives a restart: the local save holds it.
  Close();
  Open();
  EXPECT_EQ(menu().user.coins(), 0);
  EXPECT_EQ(menu().user.cardPacks, packs + 1);
}

TEST_F(ShopViewTest, AStoredCampaignsPageFallsBackToCardPacks) {
  shop().currentPage = ShopView::CAMPAIGNS_PAGE;
  Click("Shop");
  EXPECT_EQ(shop().currentPage, ShopView::CARD_PACKS_PAGE);
  EXPECT_EQ(ShownTiles().size(), 1u);
  shop().HandleFilterButtonClick(ShopView::CUSTOM_PAGE);  // not offered in this edition: no tiles
  EXPECT_TRUE(ShownTiles().empty());
}

// The flag that ends the offer is set only after the message slot was bought; the backend sells
// none in this edition, so nothing is spent, nothing is flagged and the saving dialog goes away.
TEST_F(ShopViewTest, ACustomMessageThatWasNotSoldLeavesNoFlagAndNoSavingDialog) {
  SetCoins(600);
  ShopItem message{ShopItemCost{500, "One Time Deal"}, std::make_shared<ShopCustomEmotePayload>(1)};
  MetagameManager::instance->StartShopItemPurchase(message);
  Frames(3);
  EXPECT_FALSE(menu().user.HasFlag(User::USERFLAG_BOUGHT_EMOTE_WITH_COINS));
  EXPECT_EQ(menu().user.coins(), 600);
  EXPECT_EQ(TopDialog(), nullptr);
}

TEST_F(ShopViewTest, AnEmptyCustomMessageIsAskedForFilteredAndShownAsTyped) {
  menu().user.customEmotes = std::vector<std::string>{""};
  menu().CheckAndShowAllDialogs(MainMenuManager::ShowDialogAfterAction::JustLoadedMainMenu);
  ASSERT_EQ(TopTitle(), "Customize Chat Message");
  ASSERT_TRUE(TopDialog()->input1);
  EXPECT_EQ(TopDialog()->input1->characterLimit, ShopCustomEmotePayload::MAX_MESSAGE_LENGTH);
  std::string word = WordFilter::instance->filteredWords.at(0);
  Fill({"<b>gg</b> " + word + " .k ."});
  Press("OK");
  ASSERT_EQ(TopTitle(), "Confirm Message");
  Text* content = TopDialog()->contentText.Get();
  EXPECT_FALSE(content->richText);
  EXPECT_EQ(content->text, "Your custom message will be:\n\n<b>gg</b>  .k .\n\nDoes this look okay?");
  Press("Back");
  EXPECT_EQ(TopTitle(), "Customize Chat Message");
  Fill({"well played"});
  Press("OK");
  Press("Create");
  Frames(3);
  EXPECT_EQ(TopTitle(), "Error");  // the backend keeps no custom messages in this edition
  EXPECT_EQ(TopText(), "Please reload the page to try again");
}

TEST_F(ShopViewTest, PictureOfTheShop) {
  SetCoins(250);
  menu().RefreshUI();
  Click("Shop");
  Frames(5);
  Shot("shop.png");
  SurfacePtr shot = host->Capture();
  ShopCard& tile = *ShownTiles().at(0);
  Vec2 corners[4];
  tile.image->gameObject().GetWorldCorners(corners);
  Vec2 centre = Canvas::WorldToScreen(host->runtime(), (corners[0] + corners[2]) / 2);
  int blue = 0, gold = 0;  // the pack's blue tile, the price's coin below it
  for (int y = static_cast<int>(centre.y) - 50; y < static_cast<int>(centre.y) + 50; ++y)
    for (int x = static_cast<int>(centre.x) - 50; x < static_cast<int>(centre.x) + 50; ++x) {
      test::Rgb p = test::PixelAt(shot.get(), x, y);
      blue += p.b > 150 && p.r < 120;
    }
  for (int y = static_cast<int>(centre.y) - 150; y < static_cast<int>(centre.y) - 90; ++y)
    for (int x = static_cast<int>(centre.x) - 40; x < static_cast<int>(centre.x) + 40; ++x) {
      test::Rgb p = test::PixelAt(shot.get(), x, y);
      gold += p.r > 190 && p.g > 140 && p.b < 110;
    }
  EXPECT_GT(blue, 2500);
  EXPECT_GT(gold, 300);
}

}  // namespace
}  // namespace korvath
