/*
 * Checks how a side's resource panel keeps count of production and income and where it draws them.
 * Names added to the pool are kept in a list, which decides both what a card still costs and how
 * tightly the slots are packed. Each resource and the income have a child object in the panel, so
 * tests compare the list with the children to see that the two stay in step.
 */
#include <gtest/gtest.h>

#include "tests/cards/BoardScene.h"

using namespace korvath;
using namespace korvath::testing;

namespace {

using Names = std::vector<std::string>;

class ResourcePoolTest : public ::testing::Test {
 protected:
  ResourcePool& pool() { return *scene.top->resourcePool; }  // a 200 x 100 panel

  BoardScene scene;
};

// A resource is a matter of having it or not, not of amounts: one Iron covers two Iron entries.
// After two Iron are made and one is removed, the remaining one still covers both. Removing a name
// that was never produced changes nothing.
TEST_F(ResourcePoolTest, OneProductionCoversEveryCostEntryOfItsName) {
  struct Case {
    Names produced;
    Names removed;
    Names cost;
    // Both lists keep the order and the repeats of the cost, so two lacking Wood count twice and
    // can be charged twice.
    Names missing;
    Names covered;
  };
  const Case cases[] = {
      {{"Iron"}, {}, {"Iron", "Iron"}, {}, {"Iron", "Iron"}},
      {{"Stone"}, {}, {"Iron", "Stone"}, {"Iron"}, {"Stone"}},
      {{"Iron", "Iron"}, {"Iron"}, {"Iron", "Wood", "Iron"}, {"Wood"}, {"Iron", "Iron"}},
      {{"Iron"}, {"Iron"}, {"Iron"}, {"Iron"}, {}},
      {{}, {"Gems"}, {"Wood", "Wood"}, {"Wood", "Wood"}, {}},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    pool().Restart();
    for (const std::string& name : c.produced) pool().AddResource(name);
    for (const std::string& name : c.removed) pool().RemoveResource(name);
    Names covered;
    EXPECT_EQ(pool().ModifyCardCost(c.cost, &covered), c.missing) << i;
    EXPECT_EQ(covered, c.covered) << i;
    // The list of covered entries is optional, and passing null must not change the result.
    EXPECT_EQ(pool().ModifyCardCost(c.cost, nullptr), c.missing) << i;
    EXPECT_EQ(pool().gameObject().ChildCount(), static_cast<int>(pool().resources.size())) << i;
  }
}

TEST_F(ResourcePoolTest, SlotsFillRowsOfFourFromTheRightAndPressTogetherFromEight) {
  struct Case {
    int resources;
    int slot;
    Vec2 position;
  };
  // x = W/2 - 40 col - 32; y = 38 row - H/2 + 29, or 22 row - H/2 + 26 when compact.
  const Case cases[] = {
      {0, 0, {68, -21}}, {0, 1, {28, -21}}, {3, 3, {-52, -21}}, {7, 4, {68, 17}}, {7, 7, {-52, 17}},
      {8, 0, {68, -24}}, {8, 4, {68, -2}},  {0, 8, {68, 20}},   {9, 9, {28, 20}},
  };
  // Slot 9 with 9 resources is column 1 of row 2 in compact form: x = 100 - 40 - 32 = 28 and y =
  // 44 - 50 + 26 = 20. Slot 8 is compact even with no resources, since either number reaching
  // eight is enough.
  for (const Case& c : cases) {
    pool().resources.assign(static_cast<size_t>(c.resources), "Iron");
    EXPECT_EQ(pool().GetPosForSlot(c.slot), c.position) << c.resources << " " << c.slot;
    // The spacing is read after GetPosForSlot because that call brings it up to date for the slot
    // asked about. The -16 matches the step from 38 to 22 between rows.
    EXPECT_EQ(pool().cellSpacing, (Vec2{0, c.resources >= 8 || c.slot >= 8 ? -16.0f : 0.0f}));
  }
}

TEST_F(ResourcePoolTest, IncomeSitsInSlotZeroAndResourcesFollowInProductionOrder) {
  pool().AddIncome(nullptr, 8);
  for (const char* name : {"Iron", "Stone", "Iron"}) pool().AddResource(name);
  ASSERT_EQ(pool().gameObject().ChildCount(), 4);
  Stat* income = pool().GetIncomeStat();
  ASSERT_NE(income, nullptr);
  // Newer stats go in front of older ones, so the income added first ends up last. Slot and child
  // index run against each other: with four children, slot 1 is child 2 and slot 3 is child 0.
  EXPECT_EQ(pool().GetStatAtPos(3), income);  // the last child
  EXPECT_EQ(income->spriteKey, "INCOME");
  EXPECT_EQ(income->gameObject().localPosition(), pool().GetPosForSlot(0));
  const char* keys[] = {"rI", "rS", "rI"};  // slots 1, 2, 3 in the order produced
  for (int slot = 1; slot <= 3; ++slot) {
    Stat* stat = pool().GetStatAtPos(3 - slot);
    EXPECT_EQ(stat->spriteKey, keys[slot - 1]);
    EXPECT_EQ(stat->gameObject().localPosition(), pool().GetPosForSlot(slot)) << slot;
  }
  EXPECT_EQ(pool().GetResourceStat("Iron"), pool().GetStatAtPos(0));  // the newest Iron
  EXPECT_EQ(pool().GetResourceStat("Wood"), nullptr);
  // Three resources and the income fill slots 0 to 3, so the next free one is 4, and the offset of
  // 1 leads to slot 5. The result is in world space, hence the transform.
  EXPECT_EQ(pool().GetPosOfNextStat(1), pool().gameObject().TransformPoint(pool().GetPosForSlot(5)));

  // The eighth production presses every slot together, the income slot included.
  for (const char* name : {"Wood", "Gems", "Crafts", "Horses"}) pool().AddResource(name);
  // Seven resources still fit the wide layout. The eighth lowers the income slot from -21 to -24,
  // so stats already placed have to be moved as well.
  EXPECT_EQ(income->gameObject().localPosition(), (Vec2{68, -21}));
  pool().AddResource("Learning");
  EXPECT_EQ(income->gameObject().localPosition(), (Vec2{68, -24}));
  pool().Restart();
  EXPECT_EQ(pool().gameObject().ChildCount(), 0);
  EXPECT_TRUE(pool().resources.empty());
  EXPECT_EQ(pool().GetIncome(), 0);
}

TEST_F(ResourcePoolTest, IncomeIsHeldAtZeroOnlyAfterTheFirst) {
  pool().AddIncome(nullptr, -2);
  EXPECT_EQ(pool().GetIncome(), -2);
  pool().Restart();
  pool().AddIncome(nullptr, 8);
  pool().AddIncome(nullptr, -10);
  // 8 - 10 is held at 0 and the rest is forgotten: adding 3 then gives 3 and not 1. A first income
  // of -2 is taken as it is, because the floor applies only when a stat is already there.
  EXPECT_EQ(pool().GetIncome(), 0);
  pool().AddIncome(nullptr, 3);
  EXPECT_EQ(pool().GetIncome(), 3);
  EXPECT_EQ(pool().gameObject().ChildCount(), 1);
}

TEST_F(ResourcePoolTest, DisplayNamesByNameOrSpriteKey) {
  struct Case {
    const char* type;
    bool affinity;
    const char* name;
  };
  const Case cases[] = {
      {"rW", true, "Wood (great for Ranged)"}, {"Wood", false, "Wood"},
      {"Learning", true, "Learning (great for Holy)"}, {"rT", false, "Training"},
      {"Gold", true, ""}, {"Gold", false, ""}, {"", true, ""}, {"r", false, ""},
  };
  // The same lookup takes a full name or a sprite key. Whatever is not a resource, such as Gold, a
  // bare "r" or an empty string, gives an empty name with or without the affinity text.
  for (const Case& c : cases) EXPECT_EQ(ResourcePool::GetStatDisplayName(c.type, c.affinity), c.name) << c.type;
  EXPECT_EQ(ResourcePool::ALL_RESOURCES.size(), 8u);
}

}  // namespace
