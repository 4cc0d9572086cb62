/*
 * Drives cards through RefreshUI and reads back what their widgets show: the shade over the card,
 * its cost icons, stat widgets, lock badge and tooltips, along with type names. The usual pattern
 * is to change fields on a card or its side directly and then redraw. Cards dealt to the pool get
 * their icons in the pool's grids, while a card in the cards view uses a grid of its own. Fades
 * run through the action tree, so their end values are read after the scene has settled.
 */
#include <gtest/gtest.h>

#include "tests/cards/BoardScene.h"

using namespace korvath;
using namespace korvath::testing;

namespace {

// Loads the two rows that the tests lean on: smith costs 2 gold and Iron and has rarity 1, mob has
// attack 2, armor 3 and rarity 0. Changing a number here shifts the amounts, tooltips and lock
// states expected below.
class CardDisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scene.LoadCards({
        CardRow("smith", "Civic", "Early", 1, {{GameData::goldCostIndex, "2"}, {GameData::resource1Index, "Iron"}}),
        CardRow("mob", "Infantry", "Early", 0, {{GameData::attackIndex, "2"}, {GameData::durabilityIndex, "3"}}),
    });
  }

  // Alpha and active flag are read apart, because the flag can switch before the alpha has reached
  // its end value.
  static float Shade(const Card& card) { return card.notAllowedImage->color.a; }
  static bool ShadeShown(const Card& card) { return card.notAllowedImage->gameObject().activeSelf(); }
  // The frame keys of the card's cost icons, in grid order.
  static std::vector<std::string> CostFrames(const Card& card) {
    std::vector<std::string> frames;
    for (const Ref<Stat>& stat : card.currentCostStats) frames.push_back(stat->bgImage->sprite);
    return frames;
  }

  BoardScene scene;
};

// The gold is held against the price still open: 2 gold plus 1 for the missing Iron is 3, so 2
// gold falls short. Once the player has Iron the price drops to 2, which the same gold covers. In
// the pool the shade jumps to its value without a Settle.
TEST_F(CardDisplayTest, PoolCardShadedUntilItsPlayerCanAffordIt) {
  Card* card = scene.DealToPool("smith", Direction::LEFT);  // 2 gold and Iron: 3 to pay
  scene.top->gold->Set(nullptr, 2);
  card->RefreshUI(nullptr);
  EXPECT_FLOAT_EQ(Shade(*card), 0.55f);
  EXPECT_TRUE(ShadeShown(*card));
  EXPECT_TRUE(card->costStat->gameObject().activeSelf());
  EXPECT_EQ(card->costStat->amount(), 3);
  // The cost icons stand in the pool's grid beside the card's slot.
  ASSERT_EQ(card->currentCostStats.size(), 1u);
  EXPECT_EQ(card->currentCostStats[0]->gameObject().parent(), scene.pool->GetCostsGrid(Direction::LEFT));
  EXPECT_EQ(card->GetResourceStat("Iron", 0), card->currentCostStats[0].Get());
  // Index 1 asks for a second Iron icon, which this card does not have, so the answer is null.
  EXPECT_EQ(card->GetResourceStat("Iron", 1), nullptr);

  scene.top->resourcePool->AddResource("Iron");  // Iron is covered: 2 to pay
  card->RefreshUI(nullptr);
  EXPECT_FLOAT_EQ(Shade(*card), 0);
  EXPECT_FALSE(ShadeShown(*card));
  ASSERT_EQ(card->currentCostStats.size(), 1u);  // redrawn, not added twice
}

// A placed card turns its shade object on at once, while the alpha climbs to 0.55 through queued
// actions. On the way back the object goes off at once and the alpha reads 0 after settling.
TEST_F(CardDisplayTest, KnockedOutCardFadesItsShadeThroughTheActionTree) {
  Card* card = scene.data->CreateCard("mob");
  card->gameObject().SetParent(&scene.top->district->gameObject(), false);
  card->SetPlaced(true);
  card->discardedPreResolution = true;
  card->RefreshUI(nullptr);
  EXPECT_TRUE(ShadeShown(*card));
  EXPECT_LT(Shade(*card), 0.55f);  // the fade is a root of the tree
  scene.Settle();
  EXPECT_FLOAT_EQ(Shade(*card), 0.55f);

  card->discardedPreResolution = false;
  card->RefreshUI(nullptr);
  EXPECT_FALSE(ShadeShown(*card));
  scene.Settle();
  EXPECT_FLOAT_EQ(Shade(*card), 0);
  EXPECT_FALSE(card->costStat->gameObject().activeSelf());  // no cost outside a pool
}

// The icons stand in the pool's grid and not under the card, so making the card inactive would not
// hide them; they have to be removed as well, and come back with the card.
TEST_F(CardDisplayTest, UndraftablePoolCardIsHiddenWithoutCostIcons) {
  Card* card = scene.DealToPool("smith", Direction::UP);
  card->undraftable = true;
  card->RefreshUI(nullptr);
  EXPECT_FALSE(card->gameObject().activeSelf());
  EXPECT_TRUE(card->currentCostStats.empty());
  card->undraftable = false;
  card->RefreshUI(nullptr);
  EXPECT_TRUE(card->gameObject().activeSelf());
  EXPECT_EQ(card->currentCostStats.size(), 1u);
}

TEST_F(CardDisplayTest, APoolRefreshKeepsTheIconsOfACardThatStaysAndMovesTheOthers) {
  Card* stays = scene.DealToPool("smith", Direction::LEFT);
  Card* moves = scene.DealToPool("smith", Direction::UP);
  ASSERT_EQ(stays->currentCostStats.size(), 1u);
  // The count is 1 whether an icon was kept or redrawn, so the widget's address is what tells the
  // two apart.
  Stat* kept = stays->currentCostStats[0].Get();
  // Reparented without telling the pool, so the refresh itself must notice that the card sits in
  // another slot.
  moves->gameObject().SetParent(scene.pool->GetSlot(Direction::RIGHT), false);
  scene.pool->RefreshUI();
  ASSERT_EQ(stays->currentCostStats.size(), 1u);
  EXPECT_EQ(stays->currentCostStats[0].Get(), kept);  // not drawn again
  ASSERT_EQ(moves->currentCostStats.size(), 1u);
  EXPECT_EQ(moves->currentCostStats[0]->gameObject().parent(), scene.pool->GetCostsGrid(Direction::RIGHT));
  EXPECT_EQ(scene.pool->GetCostsGrid(Direction::LEFT)->ChildCount(), 1);
  EXPECT_EQ(scene.pool->GetCostsGrid(Direction::UP)->ChildCount(), 0);  // the icon left behind is released
  EXPECT_EQ(scene.pool->GetCostsGrid(Direction::RIGHT)->ChildCount(), 1);
}

TEST_F(CardDisplayTest, CostIconFramesTellWhoProducesTheResource) {
  struct Case {
    bool discounted;
    bool ownIron;
    bool enemyIron;
    bool alwaysPayBank;
    const char* frame;
  };
  // The "have" frame needs both the discount and Iron of one's own: row 2 has the Iron without the
  // discount, row 4 the discount without the Iron, and both fall to the enemy frame. In row 3
  // alwaysPayBank turns the enemy frame into the plain one.
  const Case cases[] = {
      {true, true, true, false, "resourceHaveFrame"},   {false, true, true, false, "resourceEnemyFrame"},
      {false, false, true, true, "resourceFrame"},      {true, false, true, false, "resourceEnemyFrame"},
      {false, false, false, false, "resourceFrame"},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    // Both sides start empty on each pass, or Iron added for an earlier row would change the next
    // frame.
    scene.top->resourcePool->Restart();
    scene.bottom->resourcePool->Restart();
    if (c.ownIron) scene.top->resourcePool->AddResource("Iron");
    if (c.enemyIron) scene.bottom->resourcePool->AddResource("Iron");
    scene.top->alwaysPayBank = c.alwaysPayBank;
    Card* card = scene.DealToPool("smith", Direction::UP);
    card->costDiscounted = c.discounted;
    card->RefreshUI(nullptr);
    EXPECT_EQ(CostFrames(*card), std::vector<std::string>{c.frame}) << i;
    // Frees the slot, as the next pass deals into the same one.
    card->Release();
  }
}

TEST_F(CardDisplayTest, FreeCardCostsNothingAndCostsOutsideAPoolLeadWithGold) {
  Card* card = scene.DealToPool("smith", Direction::UP);
  card->free = true;
  card->RefreshUI(nullptr);
  EXPECT_EQ(card->costStat->amount(), 0);
  EXPECT_TRUE(card->currentCostStats.empty());

  CardView shown = CardView::CARDS;
  // Makes any object count as lying in the cards view, so the card draws into its own grid instead
  // of a pool's.
  CardSeams::viewOf = [&shown](const SceneObject&) { return shown; };
  Card* collection = scene.data->CreateCard("smith");
  collection->gameObject().SetParent(&scene.canvas->gameObject(), false);
  collection->RefreshUI(nullptr);
  SceneObject* grid = collection->cardsViewCostsGrid.Get();
  // Gold comes first and Iron after it. The gold icon reads 3, which is the 2 gold plus 1 for the
  // resource.
  ASSERT_EQ(grid->ChildCount(), 2);
  Stat* gold = grid->GetChild(0)->GetComponent<Stat>();
  EXPECT_EQ(gold->spriteKey, "GOLD");
  EXPECT_EQ(gold->amount(), 3);
  EXPECT_EQ(collection->GetResourceStat("Iron", 0)->bgImage->sprite, "resourceFrameSm");
}

TEST_F(CardDisplayTest, LockedCardsInTheCardsViewAndStarterCards) {
  CardSeams::viewOf = [](const SceneObject&) { return CardView::CARDS; };
  std::vector<std::string> owned;
  // Captures the list by reference, so assigning `owned` later changes the answer without setting
  // the seam again.
  CardSeams::userOwnsCard = [&owned](const std::string& id) {
    return std::find(owned.begin(), owned.end(), id) != owned.end();
  };
  Card* smith = scene.data->CreateCard("smith");  // common
  smith->gameObject().SetParent(&scene.canvas->gameObject(), false);
  smith->cardPackAvailability = true;
  smith->RefreshUI(nullptr);
  CardEffects* effects = smith->GetComponent<CardEffects>();
  ASSERT_TRUE(effects->lockedStat);
  EXPECT_EQ(effects->lockedStat->tooltipOverride, "Earned in card packs");
  EXPECT_FLOAT_EQ(Shade(*smith), 0.32f);
  EXPECT_TRUE(ShadeShown(*smith));

  owned = {"smith"};
  smith->RefreshUI(nullptr);
  EXPECT_FALSE(effects->lockedStat);
  EXPECT_FALSE(ShadeShown(*smith));
  Card* mob = scene.data->CreateCard("mob");  // a starter card
  // Unlocked although `owned` names only smith: rarity 0 needs no ownership.
  EXPECT_TRUE(mob->IsUnlocked());
}

TEST_F(CardDisplayTest, StatWidgetsShowWhatIsThere) {
  struct Case {
    int culture;
    int attack;
    bool cultureShown;
    bool attackShown;
  };
  // Culture is drawn for -2 and 1 but not for 0, attack for 2 but not for 0 or -1. One card runs
  // through all rows, so a hidden widget must also come back.
  const Case cases[] = {{-2, 0, true, false}, {0, -1, false, false}, {1, 2, true, true}};
  Card* card = scene.DealToPool("mob", Direction::UP);
  for (const Case& c : cases) {
    card->culture = c.culture;
    card->attack = c.attack;
    card->RefreshUI(nullptr);
    EXPECT_EQ(card->culStat->gameObject().activeSelf(), c.cultureShown) << c.culture;
    EXPECT_EQ(card->attStat->gameObject().activeSelf(), c.attackShown) << c.attack;
    if (c.cultureShown) {
      EXPECT_EQ(card->culStat->amount(), c.culture);
    }
  }
}

TEST_F(CardDisplayTest, StatTooltipsListTheBaseAndEveryChange) {
  Card* card = scene.DealToPool("mob", Direction::UP);  // armor 3
  card->durabilityChanges.push_back({StatChangeType::ADD, false, -1, {}, "Smith"});
  card->damage = 1;
  // The base line comes first, then the changes in list order, then the damage.
  EXPECT_EQ(card->GetStatTooltips(card->durStat.Get()),
            (std::vector<std::string>{"Base: 3", "Smith: -1 (temp)", "Damage: -1"}));
  // Five changes give four lines after the base, because INIT is left out. Temporary changes end
  // in "(temp)", permanent ones keep the trailing space, and a change without a source name still
  // prints its colon.
  card->attackChanges = {{StatChangeType::ADD, true, 2, {}, "Smith"},   {StatChangeType::INIT, true, 9, {}, "x"},
                         {StatChangeType::MULTIPLY, false, 3, {}, "A"}, {StatChangeType::SET, true, 4, {}, "B"},
                         {StatChangeType::DIVIDE, true, 2, {}, ""}};
  EXPECT_EQ(card->GetStatTooltips(card->attStat.Get()),
            (std::vector<std::string>{"Base: 2", "Smith: +2 ", "A: x3 (temp)", "B: =4 ", ": /2 "}));
  EXPECT_TRUE(card->GetStatTooltips(card->costStat.Get()).empty());
}

TEST_F(CardDisplayTest, CardWidgetTooltipsOnTheMatchScreen) {
  Card* card = scene.DealToPool("mob", Direction::UP);  // armor 3
  card->damage = 1;
  card->RefreshUI(nullptr);
  EXPECT_EQ(card->durStat->TooltipText(), "Base: 3,Damage: -1");
  EXPECT_EQ(card->typeStat->TooltipText(), "Infantry");
  card->discardedPreResolution = true;  // a knocked-out card's armor names itself only
  card->durStat->spriteKey = "DURABILITY";
  // The damage is still 1, yet neither the base nor the damage line may appear.
  EXPECT_EQ(card->durStat->TooltipText(), "Armor");
  Card* smith = scene.DealToPool("smith", Direction::DOWN);
  EXPECT_EQ(smith->GetResourceStat("Iron", 0)->TooltipText(), "Iron (great for Infantry)");
}

TEST_F(CardDisplayTest, TypeDisplayNamesAndSortOrder) {
  const std::pair<const char*, const char*> names[] = {
      {"G", "Economic"}, {"Generator", "Economic"}, {"Arts", "Artistic"}, {"A", "Artistic"}, {"Q", "Ruins"},
      {"W", "Waste"},    {"Gold", ""},              {"", ""},
  };
  for (const auto& [type, name] : names) EXPECT_EQ(Card::GetTypeDisplayName(type), name) << type;
  Card* card = scene.data->CreateCard("mob");
  EXPECT_EQ(card->typeSortIndex(), 0);
  // The index follows the current type, so setting the field is enough. Ruins get -1 and thus sort
  // ahead of index 0.
  card->type = Card::TYPE_GENERATOR;
  EXPECT_EQ(card->typeSortIndex(), 8);
  card->type = Card::TYPE_RUINS;
  EXPECT_EQ(card->typeSortIndex(), -1);
}

}  // namespace
