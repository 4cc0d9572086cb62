// The terms that read what the cards' abilities do, on the real card table: each one is non-zero
// where the card's ability gives it something to count.
#include "engine/AnimationManager.h"
#include "opponents/AICardSpecificLogic.h"
#include "opponents/AICombosLogic.h"
#include "opponents/AIEconomyLogic.h"
#include "opponents/AISacrificeLogic.h"
#include "services/MetricsManager.h"
#include "tests/opponents/AIScene.h"

namespace korvath::aitest {
namespace {

constexpr float kEps = 1e-5f;

class AIAbilityTermsTest : public AIScene {
 protected:
  void Fire(AbilityTrigger trigger, Card* triggeringCard = nullptr) {
    engine().TriggerAllCardAbilities(AnimationManager::GetNewRootAction(), trigger, triggeringCard, nullptr);
    Step(20);
  }
};

// Gold, income and resources come from the abilities' amounts.
TEST_F(AIAbilityTermsTest, TheEconomyTermsReadTheAbilitiesAmounts) {
  ClearDistrict(me());
  SetGold(me(), 20);
  SetGold(them(), 5);
  using Term = float (*)(const Card&, const AIPlayer::PlayerStats&, const AIPlayer::PlayerStats&,
                         const AIPlayer::CardList&, const AIPlayer::CardList&);
  struct Case {
    const char* id;
    Term term;
    float value;
  };
  const Case cases[] = {
      {"moneylender", AIEconomyLogic::ProvidesGold, 0.5f},   // gold for itself
      {"commonthief", AIEconomyLogic::ProvidesGold, 0.5f},   // gold from the opponent
      {"marauders", AIEconomyLogic::ProvidesGold, 1},        // both
      {"angrymob", AIEconomyLogic::ProvidesGold, 0},
      {"silvermine", AIEconomyLogic::ProvidesIncome, 0.25f},
      {"goldmine", AIEconomyLogic::ProvidesIncome, 0.375f},
      {"westerntrade", AIEconomyLogic::ProvidesIncome, 0},   // resources, no income
      {"iron", AIEconomyLogic::ProvidesResources, 1},
      {"easternraids", AIEconomyLogic::ProvidesResources, 1},
      {"silvermine", AIEconomyLogic::ProvidesResources, 0},
  };
  for (const Case& c : cases) {
    Card* choice = Loose(c.id);
    EXPECT_NEAR(c.term(*choice, Stats(me()), Stats(them()), {choice}, {}), c.value, kEps) << c.id;
  }
}

// An enemy card that knocks out, ruins or replaces counts double against the cards it names.
TEST_F(AIAbilityTermsTest, AnEnemyThatRemovesCardsCountsDoubleAgainstWhatItNames) {
  struct Case {
    const char* enemy;
    const char* choice;
    float value;
  };
  const Case cases[] = {
      {"theassacani", "iron", 1},         // Discard, no condition: 4 of 4
      {"huntresses", "shadowdancers", 0.5f},  // damage: 2 of 4
      {"huntresses", "iron", 0},          // names Underworld only
  };
  for (const Case& c : cases) {
    ClearDistrict(them());
    Place(them(), c.enemy);
    Card* choice = Loose(c.choice);
    EXPECT_NEAR(AICombosLogic::CounteredByOpponentDistrictCards(*choice, Stats(me()), Stats(them()), {}, {}), c.value,
                kEps)
        << c.enemy << " " << c.choice;
  }
}

// The combo terms find the table's hints: a card that rewards a type meets it in the district,
// and one that punishes a type meets it on the other side.
TEST_F(AIAbilityTermsTest, TheComboTermsFindTheTablesHints) {
  ClearDistrict(me());
  ClearDistrict(them());
  Place(me(), "theatre");
  Place(them(), "knight");
  Place(them(), "cataphracts");
  EXPECT_NEAR(AICombosLogic::CombosWithDistrictCards(*Loose("storyofjojo"), Stats(me()), Stats(them()), {}, {}),
              0.25f, kEps);  // it lends culture to the Arts card beside it
  // Pikemen hit Mounted cards: two of them stand on the other side.
  EXPECT_NEAR(AICombosLogic::CombosWithDistrictCards(*Loose("pikemen"), Stats(me()), Stats(them()), {}, {}), 0.5f,
              kEps);
}

TEST_F(AIAbilityTermsTest, ShieldsAndRuinsSeenByTheCardSpecificRules) {
  // Acid spitters strip shields: a shield giver in the opponent's pool counts, a magnet does not.
  Card* spitters = Loose("acidspitters");
  Card* shieldwall = Loose("shieldwall");
  Card* leviathans = Loose("leviathans");
  EXPECT_NEAR(AICardSpecificLogic::SpecificGoodCardLogic(*spitters, Stats(me()), Stats(them()), {}, {shieldwall}),
              0.15f, kEps);
  EXPECT_EQ(AICardSpecificLogic::SpecificGoodCardLogic(*spitters, Stats(me()), Stats(them()), {}, {leviathans}), 0);
  // The broken stone table stops every ruin: bad beside one's own ruiner, good beside shock troops.
  Card* table = Loose("stonetablebroken");
  ClearDistrict(me());
  Place(me(), "firecatapults");
  EXPECT_NEAR(AICardSpecificLogic::SpecificBadCardLogic(*table, Stats(me()), Stats(them()), {}, {}), 0.75f, kEps);
  ClearDistrict(me());
  Place(me(), "shocktroops");
  EXPECT_EQ(AICardSpecificLogic::SpecificBadCardLogic(*table, Stats(me()), Stats(them()), {}, {}), 0);
  EXPECT_NEAR(AICardSpecificLogic::SpecificGoodCardLogic(*table, Stats(me()), Stats(them()), {}, {}), 0.5f, kEps);
}

TEST_F(AIAbilityTermsTest, ASacrificeKeepsGeneratorsAndCardsThatLendCulture) {
  ClearDistrict(me());
  struct Case {
    const char* id;
    float value;
  };
  for (const Case& c : {Case{"iron", 4.0f / 9}, Case{"silvermine", 2.0f / 9}, Case{"westerntrade", 1}})
    EXPECT_NEAR(AISacrificeLogic::SacGenerator(*Loose(c.id), Stats(me()), Stats(them()), {}, {}), c.value, kEps)
        << c.id;
  // The arena lends 2 culture to the Infantry card beside it while both stand.
  Card* arena = Place(me(), "arena");
  EXPECT_EQ(AISacrificeLogic::TemporarilyBuffingCulture(*arena, Stats(me()), Stats(them()), {}, {}), 0);
  Card* mob = Place(me(), "angrymob");
  Fire(AbilityTrigger::PLACE, mob);
  EXPECT_NEAR(AISacrificeLogic::TemporarilyBuffingCulture(*arena, Stats(me()), Stats(them()), {}, {}), 2.0f / 15,
              kEps);
}

// A ruin by an ability is a game metric for the ruined card's owner, logged before the card turns.
TEST_F(AIAbilityTermsTest, ARuinByAnAbilityLogsCardRuined) {
  ClearDistrict(me());
  ClearDistrict(them());
  Place(me(), "firecatapults");  // after war: ruins a knocked-out enemy
  Card* fallen = Place(them(), "knight");
  fallen->discardedPreResolution = true;
  std::vector<GameMetricsEvent>& events = MetricsManager::instance->gameEvents;
  events.clear();
  Fire(AbilityTrigger::POST_COMBAT);
  ASSERT_EQ(fallen->type, Card::TYPE_RUINS);
  int ruined = 0;
  for (const GameMetricsEvent& event : events) {
    if (event.category != "CardRuined") continue;
    ++ruined;
    EXPECT_EQ(event.userID, them()->userID());
    EXPECT_EQ(event.value, 0);
    EXPECT_EQ(event.cardType, std::optional<std::string>(Card::TYPE_MOUNTED));
  }
  EXPECT_EQ(ruined, 1);
}

}  // namespace
}  // namespace korvath::aitest
