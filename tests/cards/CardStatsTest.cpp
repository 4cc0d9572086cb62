/*
 * Checks the arithmetic behind a card's numbers: how changes fold onto a base, how damage and
 * durability changes trade against each other, what a card costs, and which bonus widgets it
 * holds. The folding test needs no scene, as it calls a static function. The other tests run on a
 * bare card whose base values are set by hand, except the last, which loads a table. They alter
 * the base, the changes or the damage and then read the getters that combine them.
 */
#include <gtest/gtest.h>

#include "engine/NetworkPlayer.h"
#include "tests/cards/CardsTestScene.h"

using namespace korvath;
using namespace korvath::testing;

namespace {

// Fields not set here keep their defaults, and a change is temporary unless asked otherwise.
StatChange Change(StatChangeType type, int value, bool permanent = false) {
  StatChange change;
  change.type = type;
  change.value = value;
  change.permanent = permanent;
  return change;
}

TEST(StatFoldingTest, ChangesFoldInListOrder) {
  using T = StatChangeType;
  struct Case {
    int start;
    std::vector<StatChange> changes;
    int folded;
  };
  // Order matters: (3 + 2) * 2 is 10, but 3 * 2 + 2 is 8. Division cuts toward zero, so 7 / 2
  // gives 3 and -7 / 2 gives -3. INIT is passed over. SET discards what came before it: 5 + 1 is
  // 6, then 2, then 2 + 1 is 3.
  const Case cases[] = {
      {3, {Change(T::ADD, 2), Change(T::MULTIPLY, 2)}, 10},
      {3, {Change(T::MULTIPLY, 2), Change(T::ADD, 2)}, 8},
      {7, {Change(T::DIVIDE, 2)}, 3},
      {-7, {Change(T::DIVIDE, 2)}, -3},
      {5, {Change(T::INIT, 40)}, 5},
      {5, {Change(T::ADD, 1), Change(T::SET, 2), Change(T::ADD, 1)}, 3},
      {9, {Change(T::DIVIDE, 0), Change(T::ADD, 1)}, 10},  // a division by 0 leaves the value
      {4, {}, 4},
  };
  for (const Case& c : cases) EXPECT_EQ(Card::GetChangedStat(c.start, c.changes), c.folded);
}

class CardStatsTest : public ::testing::Test {
 protected:
  CardsScene scene;
  // Must stay declared after `scene`, because members are initialised in order and this one uses
  // its runtime. It comes straight from the template, so no table row supplies its stats.
  Card* card = scene.rt.Instantiate("Card", nullptr)->GetComponent<Card>();

  // Writes the base fields directly, leaving the change lists as they are.
  void Base(int durability, int attack, int culture) {
    card->durability = durability;
    card->attack = attack;
    card->culture = culture;
  }
  // Goes through AddStatChange, whose clipping and refusing of changes is part of what is tested.
  void Add(StatType stat, StatChangeType type, int value, bool permanent = false) {
    card->AddStatChange(nullptr, stat, type, value, permanent, nullptr);
  }
};

// 1 - 3 is -2: attack reads 0 unless the caller allows negatives, while culture reads -2.
// Durability under 100 damage stops at 0, though the damage itself is reported in full.
TEST_F(CardStatsTest, AttackClampsAtZeroUnlessNegativesAreAllowedAndCultureNever) {
  Base(2, 1, 1);
  Add(StatType::ATTACK, StatChangeType::ADD, -3);
  Add(StatType::CULTURE, StatChangeType::ADD, -3);
  EXPECT_EQ(card->GetCurrentAttack(), 0);
  EXPECT_EQ(card->GetCurrentAttack(true), -2);
  EXPECT_EQ(card->GetCurrentCulture(), -2);
  card->damage = 100;
  EXPECT_EQ(card->GetCurrentDurability(), 0);
  EXPECT_EQ(card->StatTypeToCurrentValue(StatType::DAMAGE), 100);
  EXPECT_EQ(card->StatTypeToCurrentValue(StatType::NONE), 0);
  // Damage has no change list, so callers must be ready for null.
  EXPECT_EQ(card->StatTypeToChangeList(StatType::DAMAGE), nullptr);
  EXPECT_EQ(card->StatTypeToChangeList(StatType::CULTURE), &card->cultureChanges);
}

TEST_F(CardStatsTest, TakingDurabilityBackFirstRemovesAbsorbedDamageAndNeverKnocksOut) {
  struct Case {
    int base, buff, damage, change;
    int storedValue, damageAfter, durabilityAfter;
  };
  // Row 1: 3 + 2 - 4 leaves 1, and taking 2 back also lowers the damage to 2, so 3 + 2 - 2 - 2 is
  // still 1. Row 2: -5 would take 3 below 1, so it is stored as -2. Row 3 sums to -2 and reads 0.
  const Case cases[] = {
      {3, 2, 4, -2, -2, 2, 1},  // the buff had absorbed damage
      {3, 0, 0, -5, -2, 0, 1},  // at least 1 durability is left
      {3, 0, 3, -2, -2, 3, 0},  // already at 0: stored unchanged
      {3, 0, 1, 2, 2, 1, 4},    // a rise is stored unchanged
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.base << "+" << c.buff << " damage " << c.damage << " change " << c.change);
    // One card serves all rows, so changes of the former row have to go first.
    card->durabilityChanges.clear();
    card->durability = c.base;
    if (c.buff) Add(StatType::DURABILITY, StatChangeType::ADD, c.buff);
    card->damage = c.damage;
    Add(StatType::DURABILITY, StatChangeType::ADD, c.change);
    // The last entry is the change under test, as the buff was added before it.
    EXPECT_EQ(card->durabilityChanges.back().value, c.storedValue);
    EXPECT_EQ(card->damage, c.damageAfter);
    EXPECT_EQ(card->GetCurrentDurability(), c.durabilityAfter);
  }
}

TEST_F(CardStatsTest, DurabilityTakesOnlyAddsAndDamageOrNoneTakeNoChanges) {
  Base(3, 1, 1);
  for (StatChangeType type : {StatChangeType::MULTIPLY, StatChangeType::SET, StatChangeType::DIVIDE})
    Add(StatType::DURABILITY, type, 2);
  Add(StatType::DAMAGE, StatChangeType::ADD, 2);
  Add(StatType::NONE, StatChangeType::ADD, 2);
  EXPECT_TRUE(card->durabilityChanges.empty());
  EXPECT_EQ(card->damage, 0);
  // One matching line is enough here; the empty list and the untouched damage show that none of
  // the five calls took hold.
  EXPECT_TRUE(scene.Logged("bad arguments to AddStatChange from"));
}

TEST_F(CardStatsTest, ADivisionByZeroIsLoggedAndChangesNothing) {
  Base(1, 6, 1);
  Add(StatType::ATTACK, StatChangeType::DIVIDE, 0);
  EXPECT_EQ(card->GetCurrentAttack(), 6);
  // Looked for after the value was read, so either adding or reading the change may report it.
  EXPECT_TRUE(scene.Logged("division by 0"));
}

TEST_F(CardStatsTest, RemovingChangesGivesBackTheDamageTheyAbsorbed) {
  Base(3, 2, 0);
  Add(StatType::DURABILITY, StatChangeType::ADD, 2);
  card->damage = 3;
  // The flags choose permanent and temporary changes, in that order. The card stands at 3 + 2 - 3
  // = 2; dropping the buff takes 2 off the damage, so 3 - 1 is still 2.
  card->RemoveStatChanges(card->durabilityChanges, false, true);
  EXPECT_EQ(card->damage, 1);
  EXPECT_EQ(card->GetCurrentDurability(), 2);

  // A negative change taken off a damaged card adds its size to the damage.
  card->durabilityChanges = {Change(StatChangeType::ADD, -2)};
  card->damage = 1;
  // Before this, 3 - 2 - 1 is 0. Afterwards the damage is 1 + 2 = 3, so the card stays at 0
  // instead of coming back.
  card->RemoveStatChanges(card->durabilityChanges, true, true);
  EXPECT_EQ(card->damage, 3);
  EXPECT_EQ(card->GetCurrentDurability(), 0);
  // ...and off an undamaged card raises the durability.
  card->durabilityChanges = {Change(StatChangeType::ADD, -2)};
  card->damage = 0;
  // With no damage to add to, the durability goes from 3 - 2 = 1 to 3.
  card->RemoveStatChanges(card->durabilityChanges, true, true);
  EXPECT_EQ(card->damage, 0);
  EXPECT_EQ(card->GetCurrentDurability(), 3);

  // Only the kinds asked for go.
  card->attackChanges = {Change(StatChangeType::ADD, 1, true), Change(StatChangeType::ADD, 5)};
  card->RemoveStatChanges(card->attackChanges, false, true);
  ASSERT_EQ(card->attackChanges.size(), 1u);
  EXPECT_TRUE(card->attackChanges[0].permanent);
  EXPECT_EQ(card->GetCurrentTemporaryHealthBuff(), 0);
}

TEST_F(CardStatsTest, InitStatByTypeSetsTheBaseAndDropsPermanentChanges) {
  Base(3, 2, 1);
  Add(StatType::ATTACK, StatChangeType::ADD, 4, true);
  Add(StatType::ATTACK, StatChangeType::ADD, 1);
  Add(StatType::DURABILITY, StatChangeType::ADD, 2);
  card->damage = 2;
  EXPECT_EQ(card->GetCurrentTemporaryHealthBuff(), 2);
  // Attack was 2 + 4 + 1. The base becomes 5, the permanent 4 goes and the temporary 1 stays,
  // which gives 6.
  card->InitStatByType(nullptr, StatType::ATTACK, 5);
  EXPECT_EQ(card->GetCurrentAttack(), 6);
  // A new durability base also wipes the damage: 4 plus the temporary 2 is 6.
  card->InitStatByType(nullptr, StatType::DURABILITY, 4);
  EXPECT_EQ(card->damage, 0);
  EXPECT_EQ(card->GetCurrentDurability(), 6);
  // For DAMAGE the value is the damage itself: 6 - 5 is 1.
  card->InitStatByType(nullptr, StatType::DAMAGE, 5);
  EXPECT_EQ(card->GetCurrentDurability(), 1);
}

TEST_F(CardStatsTest, CostsOfFreeCardsAndTheExtraAttackerCost) {
  Base(1, 2, 0);
  card->SetGoldCost(3);
  // Blank and "0" entries are dropped and the rest is read back sorted. The full cost is then 3
  // gold plus 1 for each of the two resources.
  card->SetResourceCosts({"Wood", "", "0", "Iron"});
  EXPECT_EQ(card->resourceCosts(), (std::vector<std::string>{"Iron", "Wood"}));
  EXPECT_EQ(card->fullBaseCost(), 5);
  EXPECT_EQ(card->GetDiscountedCost(), 5);  // in no pool: every resource entry costs a gold

  // Attackers of network player 0 (a campaign level's human) cost extra wherever that seat sits,
  // so both devices price them alike; the other seat's attackers and attack-0 cards do not.
  SceneObject* top = scene.rt.CreateObject("Top");
  SceneObject* bottom = scene.rt.CreateObject("Bottom");
  scene.engine->topPlayerParent = top;
  scene.engine->bottomPlayerParent = bottom;
  Player* local = top->CreateChild("P0")->AddComponent<Player>();
  Player* remote = bottom->CreateChild("P1")->AddComponent<Player>();
  scene.engine->SetOrderedPlayers({local, remote});
  NetworkPlayer::remotePlayerUserID = "them";
  NetworkPlayer::userIDOfNetPlayer0 = "them";  // the seat below is network player 0
  scene.engine->extraAttackerCost = 2;
  card->SetPlayer(local);
  EXPECT_EQ(card->goldCost(), 3);
  card->SetPlayer(remote);
  EXPECT_EQ(card->goldCost(), 5);
  card->attack = 0;
  EXPECT_EQ(card->goldCost(), 3);
  card->attack = 2;

  card->free = true;
  EXPECT_EQ(card->goldCost(), 0);
  EXPECT_TRUE(card->resourceCosts().empty());
  // Stays at 3 gold plus 2 resources: neither the free flag nor the extra attacker cost enters
  // this figure.
  EXPECT_EQ(card->fullBaseCost(), 5);
  EXPECT_EQ(card->GetDiscountedCost(), 0);
}

TEST_F(CardStatsTest, BonusStatsHoldOneWidgetPerKind) {
  PendingAction* root = AnimationManager::GetNewRootAction();
  card->AddBonusStat(root, BonusStatType::SHIELD, std::nullopt);
  ASSERT_TRUE(card->shieldedStat);
  Stat* shield = card->shieldedStat.Get();
  EXPECT_EQ(shield->spriteKey, "shield");
  EXPECT_FALSE(shield->hasText);
  EXPECT_EQ(shield->gameObject().parent(), card->bonusStatsGrid.Get());
  EXPECT_FALSE(root->childActions.empty());  // it popped

  card->AddBonusStat(nullptr, BonusStatType::ABILITY_BONUS, 2);
  EXPECT_EQ(card->abilityBonusStat->amount(), 2);
  card->AddBonusStat(nullptr, BonusStatType::ABILITY_BONUS, 3);  // replaces the first
  EXPECT_EQ(card->abilityBonusStat->amount(), 3);
  EXPECT_EQ(card->bonusStatsGrid->ChildCount(), 2);

  // With an invoker the widget pops first and goes back to its pool afterwards.
  PendingAction* removal = AnimationManager::GetNewRootAction();
  // The card lets go of the widget at once, while the widget stays active until its pop has
  // played. The pointer saved above is what lets the test watch it.
  card->RemoveBonusStat(removal, BonusStatType::SHIELD);
  EXPECT_FALSE(card->shieldedStat);
  EXPECT_TRUE(shield->gameObject().activeSelf());
  scene.host.RunSeconds(1);
  EXPECT_FALSE(shield->gameObject().activeSelf());
  card->RemoveBonusStat(removal, BonusStatType::DAMAGE_MAGNET);  // none: nothing

  card->ClearBonusStats();
  EXPECT_FALSE(card->abilityBonusStat);
  // Three adds leave two parked widgets, as the replaced ability widget went back to the pool and
  // was used again.
  EXPECT_EQ(scene.pools->pools.at(PoolType::STAT).inPool(), 2);
  EXPECT_EQ(card->bonusStatsGrid->ChildCount(), 0);
}

TEST_F(CardStatsTest, AReleasedCardComesBackClean) {
  // The scene loads no table by itself. Two ids are needed to show that the reused object takes on
  // the new one.
  scene.data->LoadCardData(Table({CardRow("wall", "Fortified", "Early"), CardRow("mob", "Infantry", "Early")}));
  Card* wall = scene.data->CreateCard("wall");
  wall->damage = 4;
  wall->AddStatChange(nullptr, StatType::ATTACK, StatChangeType::ADD, 3, true, nullptr);
  wall->AddBonusStat(nullptr, BonusStatType::SHIELD, std::nullopt);
  wall->abilitiesBlockedForRound = wall->free = wall->destroyed = wall->noClick = true;
  wall->turnBought = 7;
  wall->roundsPlaced = {1};
  wall->Release();
  EXPECT_FALSE(wall->gameObject().activeSelf());
  Card* mob = scene.data->CreateCard("mob");
  EXPECT_EQ(mob, wall);  // the same object, reused
  EXPECT_EQ(mob->cardID, "mob");
  EXPECT_EQ(mob->damage, 0);
  EXPECT_TRUE(mob->attackChanges.empty());
  EXPECT_FALSE(mob->shieldedStat);
  EXPECT_FALSE(mob->abilitiesBlockedForRound || mob->free || mob->destroyed || mob->noClick);
  EXPECT_EQ(mob->turnBought, -1);
  EXPECT_TRUE(mob->roundsPlaced.empty());
}

}  // namespace
