/*
 * Loads small card and rival tables into GameData and checks what slot rules say about themselves,
 * which cards they accept, and how a rival spreads several cards over its slots. The fixture fills
 * the card table before each of its tests, and the rival tests then load rows whose rules are
 * judged against those same cards. Single rules are built directly by the helpers, while rival
 * rules come through the table parser, so both ways of making a rule are covered.
 */
#include <gtest/gtest.h>

#include "tests/cards/CardsTestScene.h"

using namespace korvath;
using namespace korvath::testing;

namespace {

class SlotRulesTest : public ::testing::Test {
 protected:
  CardsScene scene;
  // Bound to the scene's own data, so scene has to stay declared above it: members are initialised
  // in declaration order.
  GameData& data = *scene.data;

  void SetUp() override {
    // The cells are picked to tell columns and limits apart. The forum's total cost 3 differs from
    // its gold cost 9, the smith's attack 100 lies one above the bound 99, and the mill has Iron
    // only in the second resource column.
    data.LoadCardData(Table({
        CardRow("forum", "Civic", "Early", 0, {{GameData::attackIndex, "2"}, {GameData::totalCostIndex, "3"}, {GameData::goldCostIndex, "9"}}),
        CardRow("hall", "Civic", "Late", 0, {{GameData::attackIndex, "1"}, {GameData::cultureIndex, "-5"}}),
        CardRow("smith", "Infantry", "Medium", 0, {{GameData::attackIndex, "100"}, {GameData::resource1Index, "Iron"}}),
        CardRow("mill", "Generator", "Any", 0, {{GameData::resource2Index, "Iron"}, {GameData::durabilityIndex, "3"}}),
    }));
  }

  // Both ends are inclusive: a rule of 3 to 3 accepts exactly 3.
  static SlotRule Bound(SlotRuleType type, int min, int max) {
    SlotRule rule;
    rule.type = type;
    rule.minValue = min;
    rule.maxValue = max;
    return rule;
  }
  static SlotRule Word(SlotRuleType type, const std::string& value) {
    SlotRule rule;
    rule.type = type;
    rule.strValue = value;
    return rule;
  }
  static SlotRule Phase(PhaseEnum phase) {
    SlotRule rule;
    rule.type = SlotRuleType::PHASE;
    rule.phase = phase;
    return rule;
  }
};

TEST_F(SlotRulesTest, Descriptions) {
  struct Case {
    SlotRule rule;
    std::string text;
  };
  // An upper bound of 99 reads as "or higher" for every stat here. A lower bound of -99 reads as
  // "or lower" for culture, but attack and durability print it as a number. Equal bounds give
  // "Has", or "Costs" for gold. The double space in the phase texts is part of the expected
  // string.
  const Case cases[] = {
      {Word(SlotRuleType::CARD_TYPE, "Civic"), "Any .wC."},
      {Bound(SlotRuleType::ATTACK, 2, 99), ".a2. or higher"},
      {Bound(SlotRuleType::ATTACK, 3, 3), "Has .a3."},
      {Bound(SlotRuleType::ATTACK, 1, 4), ".a1. to .a4."},
      {Bound(SlotRuleType::ATTACK, -99, 1), ".a-99. to .a1."},
      {Bound(SlotRuleType::CULTURE, 2, 99), ".c2. or higher"},
      {Bound(SlotRuleType::CULTURE, -99, 1), ".c1. or lower"},
      {Bound(SlotRuleType::CULTURE, 2, 2), "Has .c2."},
      {Bound(SlotRuleType::CULTURE, 0, 3), ".c0. to .c3."},
      {Bound(SlotRuleType::DURABILITY, 4, 99), ".d4. or higher"},
      {Bound(SlotRuleType::DURABILITY, 2, 2), "Has .d2."},
      {Bound(SlotRuleType::DURABILITY, -99, 2), ".d-99. to .d2."},
      {Bound(SlotRuleType::GOLD, 5, 99), ".g5. or higher"},
      {Bound(SlotRuleType::GOLD, 3, 3), "Costs .g3."},
      {Bound(SlotRuleType::GOLD, 1, 2), ".g1. to .g2."},
      {Word(SlotRuleType::RESOURCE, "Iron"), "Uses .rI."},
      {Phase(PhaseEnum::PHASE_LATE), "Any  .pL."},
      {Phase(PhaseEnum::PHASE_ANY), "Any  .pA."},
  };
  for (const Case& c : cases) EXPECT_EQ(c.rule.GetDescription(), c.text);
}

TEST_F(SlotRulesTest, EligibilityReadsThePrintedTableValues) {
  struct Case {
    SlotRule rule;
    std::string cardID;
    bool accepted;
  };
  // Card types compare with case, so "civic" misses "Civic", while a resource needs only to
  // contain the word. A rule described as "2 or higher" still refuses the smith, because its 100
  // is above 99.
  const Case cases[] = {
      {Word(SlotRuleType::CARD_TYPE, "Civic"), "forum", true},
      {Word(SlotRuleType::CARD_TYPE, "Civic"), "smith", false},
      {Word(SlotRuleType::CARD_TYPE, "civic"), "forum", false},
      {Bound(SlotRuleType::ATTACK, 2, 99), "forum", true},
      {Bound(SlotRuleType::ATTACK, 2, 99), "hall", false},
      {Bound(SlotRuleType::ATTACK, 2, 99), "smith", false},  // 99 is a real bound
      {Bound(SlotRuleType::CULTURE, -99, 1), "hall", true},
      {Bound(SlotRuleType::DURABILITY, 3, 3), "mill", true},
      {Bound(SlotRuleType::GOLD, 3, 3), "forum", true},  // the total value, not the gold cost
      {Bound(SlotRuleType::GOLD, 9, 9), "forum", false},
      {Word(SlotRuleType::RESOURCE, "Iron"), "smith", true},
      {Word(SlotRuleType::RESOURCE, "Iron"), "mill", false},  // only the first resource cell
      {Word(SlotRuleType::RESOURCE, "ro"), "smith", true},    // a substring
      {Phase(PhaseEnum::PHASE_LATE), "hall", true},
      {Phase(PhaseEnum::PHASE_LATE), "forum", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule.GetDescription() + " " + c.cardID);
    EXPECT_EQ(c.rule.IsCardEligible(c.cardID), c.accepted);
  }
}

TEST_F(SlotRulesTest, RivalSlotsFromTheTable) {
  // A row named "..." adds another slot to the rival whose ID stands in column 12, so ziana's
  // three rows become three slots.
  data.LoadRivalsData(Table({
      RivalLine({{0, "Ziana"}, {2, "4"}, {12, "ziana"}}),  // no rules
      RivalLine({{0, "..."}, {3, "Civic"}, {4, "Attack"}, {5, "2"}, {6, "99"}, {12, "ziana"}}),
      RivalLine({{0, "..."}, {4, "Speed"}, {5, "1"}, {6, "2"}, {12, "ziana"}}),  // an unknown stat word
      RivalLine({{0, "Xiong"}, {7, "Iron"}, {8, "Medium"}, {12, "xiong"}}),
  }));
  const Rival& ziana = *data.GetRivalByID("ziana");
  // Stops the test here on a wrong count, since the checks below index the slots.
  ASSERT_EQ(ziana.slots.size(), 3u);
  EXPECT_EQ(ziana.slots[0].GetDescription(), "");
  EXPECT_TRUE(ziana.slots[0].IsCardEligible("smith"));
  // One row can hold several rules for one slot. Their texts are joined without a separator and
  // all must hold: the hall is Civic but fails on attack 1.
  EXPECT_EQ(ziana.slots[1].GetDescription(), "Any .wC..a2. or higher");
  EXPECT_TRUE(ziana.slots[1].IsCardEligible("forum"));
  EXPECT_FALSE(ziana.slots[1].IsCardEligible("hall"));
  // A stat word that isn't recognised makes the slot refuse these cards instead of dropping the
  // rule.
  EXPECT_FALSE(ziana.slots[2].IsCardEligible("forum"));
  EXPECT_FALSE(ziana.slots[2].IsCardEligible("smith"));

  const Rival& xiong = *data.GetRivalByID("xiong");
  EXPECT_EQ(xiong.slots[0].GetDescription(), "Uses .rI.Any  .pM.");
  EXPECT_TRUE(xiong.IsCardEligible("smith"));
  EXPECT_FALSE(xiong.IsCardEligible("forum"));
  // Only the smith counts: the mill has Iron in the second resource cell, which the rule doesn't
  // read.
  EXPECT_EQ(xiong.TotalEligibleCards(), 1);
  // The slot without rules admits all four cards, and the forum, which also fits the second slot,
  // is counted once.
  EXPECT_EQ(ziana.TotalEligibleCards(), 4);
}

TEST_F(SlotRulesTest, CombinationsTryEveryOrderOfTheFirstThreeSlots) {
  data.LoadRivalsData(Table({
      RivalLine({{0, "R"}, {3, "Infantry"}, {12, "r"}}),
      RivalLine({{0, "..."}, {3, "Civic"}, {12, "r"}}),
      RivalLine({{0, "..."}, {8, "Late"}, {12, "r"}}),
  }));
  const Rival& rival = *data.GetRivalByID("r");
  // An empty string is a place with no card, and it fits any slot.
  EXPECT_TRUE(rival.CanUseCombination({"", "", ""}));
  // Works in one order only: smith in the first slot, forum in the second, hall in the third. The
  // forum is Early, so it can't take the Late slot and leave the Civic one to the hall.
  EXPECT_TRUE(rival.CanUseCombination({"hall", "smith", "forum"}));  // late civic, infantry, civic
  EXPECT_TRUE(rival.CanUseCombination({"", "hall", ""}));
  // The forum takes the Civic slot, and the mill fits neither of the others: its phase "Any"
  // doesn't satisfy a rule for Late.
  EXPECT_FALSE(rival.CanUseCombination({"forum", "mill", ""}));
  // Each card needs a slot of its own, and only the first slot takes Infantry.
  EXPECT_FALSE(rival.CanUseCombination({"smith", "smith", ""}));
}

TEST(RivalSpriteKeyTest, EmptyIdsFallBackToTheDefaultPortrait) {
  EXPECT_EQ(Rival::RivalIDToSpriteKey(""), "rosemonde");
  EXPECT_EQ(Rival::RivalIDToSpriteKey("ziana"), "ziana");
}

}  // namespace
