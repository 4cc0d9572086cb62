/*
 * Runs the buyer's part of a turn from the pool to the district and checks where the gold goes. A
 * choice passes through three queued steps: the check, which may turn it into waste, the purchase,
 * which moves gold and records statistics, and the placement. They hand the card on through the
 * player's pendingCard and pendingCardPurchased, so their order matters. Resources that a side
 * makes lower its cost, and the gold for lacking ones can end up with the opponent.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameStats.h"
#include "presentation/FloatingText.h"
#include "tests/cards/BoardScene.h"

using namespace korvath;
using namespace korvath::testing;

namespace {

// The top side buys from its pool; the bottom side is the opponent who may collect the tax.
class PurchaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The forge asks for two Iron, one Stone and 2 gold and has 3 armor; the mill asks for two
    // Wood and 1 gold. The waste row has to be there because a choice that can't be bought is
    // replaced by that card.
    scene.LoadCards({
        CardRow("forge", "Civic", "Early", 0,
                {{GameData::resource1Index, "Iron,Iron"},
                 {GameData::resource2Index, "Stone"},
                 {GameData::goldCostIndex, "2"},
                 {GameData::durabilityIndex, "3"}}),
        CardRow("mill", "Civic", "Early", 0, {{GameData::resource1Index, "Wood,Wood"}, {GameData::goldCostIndex, "1"}}),
        CardRow("waste", "Waste", "Any"),
    });
    scene.engine->goldPerWaste = 2;
    // Fixed amounts on both sides let the tests read each payment as a plain difference.
    SetGold(buyer(), 10);
    SetGold(opponent(), 0);
  }

  Player& buyer() { return *scene.top; }
  Player& opponent() { return *scene.bottom; }
  static void SetGold(Player& player, int gold) { player.gold->Set(nullptr, gold); }
  static int Gold(Player& player) { return player.gold->amount(); }
  int Stat(const std::string& label) { return scene.engine->stats.GetStat(label, &buyer()); }

  // The buyer's side of a resolved turn, as the engine chains it: the check, the purchase, the
  // placement.
  void Resolve(Direction choice) {
    buyer().pendingCardSelection = choice;
    PendingAction* root = AnimationManager::GetNewRootAction();
    Ref<Player> side(&buyer());
    // The check has to come first, since it may exchange the pending card. A purchase before it
    // would charge for a card that the side can't afford.
    AnimationManager::AddAction([side](PendingAction* node) { side->CheckPurchaseAndWaste(node); }, root);
    AnimationManager::AddAction([side](PendingAction* node) { side->PurchasePendingCard(node); }, root);
    AnimationManager::AddAction([side](PendingAction* node) { side->PlacePendingCard(node); }, root);
    scene.Settle();
  }

  BoardScene scene;
};

TEST_F(PurchaseTest, EachLackingResourceCostsAGoldAndTheOpponentCollectsWhatItProduces) {
  struct Case {
    std::string card;
    std::vector<std::string> buyerMakes, opponentMakes;
    bool alwaysPayBank;
    // The cost is the card's gold plus one for each lacking entry, the tax is the part of it that
    // the opponent receives, and the discount counts the covered entries. The forge with Iron
    // alone costs 2 + 1 and has a discount of 2, as one Iron covers both entries.
    int cost, tax, discount;
  };
  const Case cases[] = {
      {"forge", {"Iron"}, {"Stone"}, false, 2 + 1, 1, 2},  // needs only Stone, which the opponent makes
      {"mill", {}, {}, false, 1 + 2, 0, 0},                // nobody makes Wood: the 2 go to no one
      {"mill", {}, {"Wood"}, false, 1 + 2, 2, 0},          // both Wood entries are taxed
      {"mill", {}, {"Wood"}, true, 1 + 2, 0, 0},           // the bank takes it all
      {"forge", {"Iron", "Stone"}, {"Stone"}, false, 2, 0, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.card + (c.alwaysPayBank ? " paying the bank" : ""));
    // All cases share one scene, so resources, district, purchases, statistics and gold are put
    // back by hand. A leftover would add to the next case.
    for (Player* side : {&buyer(), &opponent()}) side->resourcePool->Restart();
    for (const std::string& r : c.buyerMakes) buyer().resourcePool->AddResource(r);
    for (const std::string& r : c.opponentMakes) opponent().resourcePool->AddResource(r);
    buyer().alwaysPayBank = c.alwaysPayBank;
    buyer().district->Restart();
    buyer().purchasedCards.clear();
    scene.engine->stats = GameStats();
    SetGold(buyer(), 10);
    SetGold(opponent(), 0);

    Card* card = scene.DealToPool(c.card, Direction::LEFT);
    Resolve(Direction::LEFT);

    EXPECT_EQ(Gold(buyer()), 10 - c.cost);
    EXPECT_EQ(Gold(opponent()), c.tax);
    EXPECT_EQ(Stat(GameStats::STAT_GOLD), c.cost);
    EXPECT_EQ(Stat(GameStats::STAT_DISCOUNTS), c.discount);
    EXPECT_EQ(buyer().purchasedCards, std::vector<std::string>{c.card});
    ASSERT_EQ(buyer().district->GetCards(), std::vector<Card*>{card});
    EXPECT_EQ(card->GetCurrentPlayer(), &buyer());
    EXPECT_TRUE(card->hideCost);
  }
  EXPECT_EQ(Stat(GameStats::STAT_ARMOR), 3);  // the last case bought the forge
}

TEST_F(PurchaseTest, AnUnaffordableChoiceTurnsToWasteThatPaysGoldAndIsPlaced) {
  SetGold(buyer(), 1);
  // The side makes nothing, so all three entries are lacking: 2 + 3 = 5 against 1 gold.
  Card* forge = scene.DealToPool("forge", Direction::UP);  // costs 5

  Resolve(Direction::UP);

  std::vector<Card*> placed = buyer().district->GetCards();
  ASSERT_EQ(placed.size(), 1u);
  EXPECT_NE(placed[0], forge);
  EXPECT_EQ(placed[0]->type, Card::TYPE_WASTE);
  // The pending card was exchanged along with the card itself, so the later steps bought and
  // placed the waste and not the forge.
  EXPECT_EQ(buyer().pendingCard.Get(), placed[0]);
  EXPECT_EQ(Gold(buyer()), 1 + 2);  // goldPerWaste, and the waste itself costs nothing
  EXPECT_EQ(Gold(opponent()), 0);
  EXPECT_EQ(Stat(GameStats::STAT_WASTE), 1);
  EXPECT_EQ(buyer().purchasedCards, std::vector<std::string>{Card::ID_WASTE});
}

TEST_F(PurchaseTest, NothingIsPlacedIntoAFullDistrict) {
  scene.engine->maxCardsPerDistrict = 1;
  Card* first = scene.DealToPool("mill", Direction::UP);
  Resolve(Direction::UP);
  ASSERT_EQ(buyer().district->GetCards(), std::vector<Card*>{first});
  // The first mill cost 1 + 2, so 7 of the 10 gold are left here, and the waste must raise that to
  // 9.
  int gold = Gold(buyer());

  // The next choice no longer fits: it becomes waste for gold, but the waste is neither bought
  // nor placed.
  scene.DealToPool("mill", Direction::UP);
  Resolve(Direction::UP);

  EXPECT_EQ(buyer().district->GetCards(), std::vector<Card*>{first});
  EXPECT_EQ(Gold(buyer()), gold + 2);
  EXPECT_EQ(buyer().purchasedCards, std::vector<std::string>{"mill"});
  // The purchase is skipped for a full district and leaves this flag down, and the placement
  // depends on it.
  EXPECT_FALSE(buyer().pendingCardPurchased);
}

TEST_F(PurchaseTest, APlacementWithoutAPurchasePlacesNothing) {
  Card* card = scene.DealToPool("mill", Direction::UP);
  // The pending card is set by hand without a purchase. The placement must then leave the card in
  // its pool slot, or a card could enter the district unpaid.
  buyer().pendingCard = card;
  buyer().PlacePendingCard(nullptr);
  scene.Settle();
  EXPECT_TRUE(buyer().district->GetCards().empty());
  EXPECT_EQ(scene.pool->GetCardByDirection(Direction::UP), card);
}

TEST_F(PurchaseTest, DiscountsMarkThePoolCardsWhoseCostsTheSideCovers) {
  buyer().resourcePool->AddResource("Iron");
  Card* forge = scene.DealToPool("forge", Direction::UP);
  Card* mill = scene.DealToPool("mill", Direction::RIGHT);
  Card* barred = scene.DealToPool("mill", Direction::DOWN);
  // Has to be set before the discounts are worked out, because the mark is given or withheld at
  // that moment.
  barred->undraftable = true;

  buyer().DiscountCosts(AnimationManager::GetNewRootAction());
  scene.Settle();

  EXPECT_TRUE(forge->costDiscounted);
  // The lacking Stone still adds its gold, so a discounted cost can be higher than the gold
  // printed on the card.
  EXPECT_EQ(forge->GetDiscountedCost(), 2 + 1);  // the two Iron entries are covered
  EXPECT_TRUE(mill->costDiscounted);             // marked even with nothing covered
  EXPECT_FALSE(barred->costDiscounted);
}

}  // namespace
