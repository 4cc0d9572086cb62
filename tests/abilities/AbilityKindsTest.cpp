/*
 * Sets up small two-player boards and checks, one ability kind at a time, what an ability built
 * from table columns does to damage values, player flags, cards and gold. A test places cards,
 * puts an ability on one of them, fires a trigger or calls DoAbility and UndoAbility itself, and
 * then reads the state of cards and players. Fire runs the steps to their end before it returns,
 * so the checks can follow at once. Where an ability fires more than once, the outcome depends on
 * what it tracked or set before, so the order of the steps within a test matters. The last test
 * builds no ability and only runs the factory's check on table lines.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "abilities/BlockAbility.h"
#include "abilities/DoNothing.h"
#include "abilities/ModifyDamage.h"
#include "abilities/SetPlayerProperty.h"
#include "abilities/SwapStat.h"
#include "tests/abilities/AbilityScene.h"
#include "engine/NetworkPlayer.h"
#include "services/MetricsManager.h"

namespace korvath {
namespace {

using testing::AbilityLine;
using testing::AbilityScene;

// GoogleTest makes a new fixture for each TEST_F, so scene starts fresh in every test. Tests that
// loop over a case table build their own board inside the loop instead, so that no card or flag
// passes from one row to the next.
class AbilityKindsTest : public ::testing::Test {
 protected:
  // The war damage a player has to absorb, with a widget for each value.
  void SetDamage(Player* player, const std::vector<int>& values) {
    // Both lists start out equal, so a test can tell whether an ability changed the two of them
    // alike.
    player->damageValues = player->originalDamageValues = values;
    // Without this, a second call would append its widgets behind the old ones and Shown would
    // return more entries than there are damage values.
    player->damageStats.clear();
    for (int v : values)
      player->damageStats.emplace_back(
          Stat::AddStat(player->damagePos.Get(), v, "ATTACK", std::nullopt, "", StatSize::SIZE_CARD_STAT));
  }

  // Reads the amounts from the widgets and not from damageValues, so a test notices when the
  // numbers on display and the numbers used drift apart.
  static std::vector<int> Shown(const Player* player) {
    std::vector<int> shown;
    for (const Ref<Stat>& widget : player->damageStats) shown.push_back(widget->amount());
    return shown;
  }

  AbilityScene scene;
};

// ---- War damage ----

TEST_F(AbilityKindsTest, ModifyDamageMovesEveryValueAboveOneOncePerTargetNeverBelowOne) {
  // Each row starts from damage {3, 1, 2}. With "x1" and two Infantry targets, 3 becomes 3+1+1=5
  // and 2 becomes 4, while the 1 stays because only values above one move. With "x-5", 3-5 would
  // be -2 and stops at 1.
  struct Case {
    std::string value;
    std::string target;
    int targets;
    std::vector<int> expected;
  } cases[] = {
      {"x1", "type=Self", 1, {4, 1, 3}},
      {"x1", "type=Infantry,max=2", 2, {5, 1, 4}},
      {"x-1", "type=Self", 1, {2, 1, 1}},
      {"x-5", "type=Self", 1, {1, 1, 1}},
  };
  for (const Case& c : cases) {
    AbilityScene board;
    Card* own = board.PlaceCard(board.top, "footman");
    // The second footman matters only to the Infantry row, where it makes two targets; the
    // type=Self rows still find one.
    board.PlaceCard(board.top, "footman");
    auto* modify = board.Create(own, AbilityLine("ModifyDamage", "Place", "", c.target, c.value, ""));
    SetDamage(board.bottom, {3, 1, 2});
    // Set by hand after the ability is built, this turns the change on the other side: the ability
    // stands on top's card and bottom's damage moves.
    modify->target.enemyPlayer = true;
    board.Fire(AbilityTrigger::PLACE, own);
    // The expected damage depends on the number of targets, so a wrong count here explains a wrong
    // sum below.
    EXPECT_EQ(static_cast<int>(modify->trackedCardTargets.size()), c.targets) << c.value << " " << c.target;
    EXPECT_EQ(board.bottom->damageValues, c.expected) << c.value << " " << c.target;
    EXPECT_EQ(board.bottom->originalDamageValues, c.expected) << c.value << " " << c.target;
    EXPECT_EQ(Shown(board.bottom), c.expected) << c.value << " " << c.target;
  }
}

// Both players start with the same damage, so the untouched {3, 2} on the bottom side shows that
// only the owner's values moved, each by one.
TEST_F(AbilityKindsTest, ModifyDamageWithoutEnemyPlayerChangesTheOwnersDamage) {
  Card* own = scene.PlaceCard(scene.top, "footman");
  scene.Create(own, AbilityLine("ModifyDamage", "Place", "", "type=Self", "x-1", ""));
  SetDamage(scene.top, {3, 2});
  SetDamage(scene.bottom, {3, 2});
  scene.Fire(AbilityTrigger::PLACE, own);
  EXPECT_EQ(scene.top->damageValues, (std::vector<int>{2, 1}));
  EXPECT_EQ(scene.bottom->damageValues, (std::vector<int>{3, 2}));
}

// ---- Player properties ----

TEST_F(AbilityKindsTest, NoRuinsHoldsOnBothPlayersUntilItsLastHolderLetsGo) {
  Card* first = scene.PlaceCard(scene.top, "poet");
  Card* second = scene.PlaceCard(scene.bottom, "poet");
  // Build returns the concrete kind and the test calls its DoAbility and UndoAbility directly, so
  // each hold begins and ends exactly where a line says so, with no trigger or condition in
  // between.
  auto* a = scene.Build<SetPlayerProperty>(first, AbilityLine("SetPlayerProperty", "Always", "", "type=Self",
                                                              "custom=noRuins|true", ""));
  auto* b = scene.Build<SetPlayerProperty>(second, AbilityLine("SetPlayerProperty", "Always", "", "type=Self",
                                                               "custom=noRuins|true", ""));
  // The cards stand on opposite sides, yet the flag has to read the same on both players after
  // every step.
  auto both = [&](bool expected) {
    EXPECT_EQ(scene.top->noRuins, expected);
    EXPECT_EQ(scene.bottom->noRuins, expected);
  };
  a->DoAbility(nullptr, {first}, AbilityTrigger::ALWAYS);
  both(true);
  a->UndoAbility(nullptr, {first}, AbilityTrigger::ALWAYS);
  both(false);

  // Two holders: the first to go leaves the property on; the last restores what the first found.
  a->DoAbility(nullptr, {first}, AbilityTrigger::ALWAYS);
  // Here a found the flag false and b finds it already true. If b simply put back what it found
  // itself, the flag would stay true after both had gone; the value from before the first holder
  // has to survive until the last one leaves.
  b->DoAbility(nullptr, {second}, AbilityTrigger::ALWAYS);
  a->UndoAbility(nullptr, {first}, AbilityTrigger::ALWAYS);
  both(true);
  b->UndoAbility(nullptr, {second}, AbilityTrigger::ALWAYS);
  both(false);
  // Once the last holder has let go, no record of a hold may stay behind on the player.
  EXPECT_TRUE(scene.top->propertyHolds.empty());
}

TEST_F(AbilityKindsTest, AWithdrawnPropertyGetsBackTheValueItFound) {
  Card* own = scene.PlaceCard(scene.top, "poet");
  // This ability switches the flag off instead of on, so its withdrawal has to bring back true. An
  // undo that merely reset the flag to false would fail here.
  auto* clear = scene.Build<SetPlayerProperty>(own, AbilityLine("SetPlayerProperty", "Always", "", "type=Self",
                                                                "custom=noRuins|false", ""));
  auto* bank = scene.Build<SetPlayerProperty>(own, AbilityLine("SetPlayerProperty", "Always", "", "type=Self",
                                                               "custom=alwaysPayBank|true", ""));
  scene.top->noRuins = scene.bottom->noRuins = true;
  clear->DoAbility(nullptr, {own}, AbilityTrigger::ALWAYS);
  EXPECT_FALSE(scene.top->noRuins);
  EXPECT_FALSE(scene.bottom->noRuins);
  clear->UndoAbility(nullptr, {own}, AbilityTrigger::ALWAYS);
  EXPECT_TRUE(scene.top->noRuins);
  EXPECT_TRUE(scene.bottom->noRuins);

  // Unlike noRuins, which reaches both players, alwaysPayBank stays on one side.
  bank->DoAbility(nullptr, {own}, AbilityTrigger::ALWAYS);
  EXPECT_TRUE(scene.top->alwaysPayBank);
  EXPECT_FALSE(scene.bottom->alwaysPayBank);  // only the target's player
  bank->UndoAbility(nullptr, {own}, AbilityTrigger::ALWAYS);
  EXPECT_FALSE(scene.top->alwaysPayBank);
  bank->UndoAbility(nullptr, {own}, AbilityTrigger::ALWAYS);  // a second withdrawal changes nothing
  EXPECT_FALSE(scene.top->alwaysPayBank);
}

TEST_F(AbilityKindsTest, APropertyFollowsItsConditionThroughTheCycle) {
  Card* own = scene.PlaceCard(scene.top, "poet");
  // The condition asks for an Infantry card. The poet is of type Arts and cannot meet it itself,
  // so the property depends on the footman placed next.
  scene.Create(own, AbilityLine("SetPlayerProperty", "Always", "type=Infantry", "type=Self",
                                "custom=alwaysPayBank|true", ""));
  Card* footman = scene.PlaceCard(scene.top, "footman");
  scene.Fire(AbilityTrigger::PRE_SCORING);
  EXPECT_TRUE(scene.top->alwaysPayBank);
  // Marking the footman destroyed takes away the only card that met the condition, and the next
  // firing has to withdraw the property without any call to UndoAbility from the test.
  footman->destroyed = true;
  scene.Fire(AbilityTrigger::PRE_SCORING);
  EXPECT_FALSE(scene.top->alwaysPayBank);
}

// ---- Knock-out, revival, ruin ----

TEST_F(AbilityKindsTest, DiscardTakesOnlyAShieldElseKnocksOut) {
  Card* own = scene.PlaceCard(scene.top, "poet");
  // Both enemies have the same stats, so the shield is the only difference that can decide what
  // happens to them.
  Card* shielded = scene.PlaceCard(scene.bottom, "footman", 1, 1, 3);
  Card* bare = scene.PlaceCard(scene.bottom, "rider", 1, 1, 3);
  shielded->AddBonusStat(nullptr, BonusStatType::SHIELD, std::nullopt);
  // The shield has to be in effect before the ability fires, so its steps are run to their end
  // first.
  scene.Settle();
  scene.Create(own, AbilityLine("Discard", "Place", "", "enemy,type=Any,max=2", "", ""));
  scene.Fire(AbilityTrigger::PLACE, own);
  EXPECT_FALSE(shielded->shieldedStat);
  EXPECT_FALSE(shielded->discardedPreResolution);
  // The shield takes the whole blow: durability stays at the full 3. The bare card ends with
  // damage 100, far above its durability.
  EXPECT_EQ(shielded->GetCurrentDurability(), 3);
  EXPECT_TRUE(bare->discardedPreResolution);
  EXPECT_EQ(bare->damage, 100);
}

TEST_F(AbilityKindsTest, OnlyARealRevivalCountsAsAPlacement) {
  Card* own = scene.PlaceCard(scene.top, "poet");
  Card* fallen = scene.PlaceCard(scene.top, "footman");
  Card* standing = scene.PlaceCard(scene.top, "rider");
  // The watcher sits on a further poet, which makes four cards on the top side: the two poets, the
  // fallen footman and the rider.
  auto* watcher = scene.AddAbility(scene.PlaceCard(scene.top, "poet"), "watch", AbilityTrigger::EACH_PLACE);
  fallen->DiscardPreResolution(nullptr, false, "");
  // The limit of -1 leaves the number of targets open and includeDiscarded lets in the knocked-out
  // footman, so standing cards and the fallen one are targeted together.
  auto* revive = scene.Create(own, AbilityLine("Undiscard", "Place", "", "type=Any,max=-1,includeDiscarded", "", ""));
  scene.Fire(AbilityTrigger::PLACE, own);
  ASSERT_EQ(revive->trackedCardTargets.size(), 4u);  // everyone: only the fallen card comes back
  EXPECT_FALSE(fallen->discardedPreResolution);
  EXPECT_EQ(fallen->damage, 0);
  // Only the EACH_PLACE entries count. Exactly one is expected although four cards were targeted,
  // since cards that never fell were not placed again.
  std::vector<Card*> placed;
  for (size_t i = 0; i < watcher->triggers.size(); ++i)
    if (watcher->triggers[i] == AbilityTrigger::EACH_PLACE) placed.push_back(watcher->triggerers[i].triggeringCard.Get());
  EXPECT_EQ(placed, std::vector<Card*>{fallen});
  EXPECT_FALSE(standing->discardedPreResolution);
}

TEST_F(AbilityKindsTest, DestroyRuinsOrTakesAShieldAndStopsUnderNoRuins) {
  Card* own = scene.PlaceCard(scene.top, "poet");
  Card* victim = scene.PlaceCard(scene.bottom, "footman");
  // One ability fires three times against the same victim: first it costs the shield, then noRuins
  // holds it back, and only the third time does the card turn to ruins.
  auto* destroy = scene.Create(own, AbilityLine("Destroy", "Place", "", "enemy,type=Any", "", ""));
  victim->AddBonusStat(nullptr, BonusStatType::SHIELD, std::nullopt);
  scene.Settle();
  scene.Fire(AbilityTrigger::PLACE, own);
  EXPECT_FALSE(victim->shieldedStat);
  EXPECT_EQ(victim->type, "Infantry");
  // The ability still tracks its target from the last firing; resetting it lets the next firing
  // start anew.
  destroy->ResetTracking(false);
  // The flag is set on the side of the destroying card, not on the victim's, and that is enough to
  // stop the ruin.
  scene.top->noRuins = true;
  scene.Fire(AbilityTrigger::PLACE, own);
  EXPECT_EQ(victim->type, "Infantry");
  destroy->ResetTracking(false);
  scene.top->noRuins = false;
  // The component is added only now, so its event list can hold nothing from the two firings that
  // ruined no card.
  auto* metrics = scene.rt.CreateObject("Metrics")->AddComponent<MetricsManager>();
  // A one-device match logs its metrics on its device, whose side has its network player.
  scene.top->networkPlayer = scene.rt.CreateObject("NetworkPlayer")->AddComponent<NetworkPlayer>();
  scene.Fire(AbilityTrigger::PLACE, own);
  EXPECT_EQ(victim->type, Card::TYPE_RUINS);
  // Each entry joins user and card, so the check fails on a wrong owner, a wrong card or a second
  // event alike.
  std::vector<std::string> ruined;  // for the ruined card's owner
  for (const GameMetricsEvent& event : metrics->gameEvents)
    if (event.category == "CardRuined") ruined.push_back(event.userID + " " + event.cardID.value_or(""));
  EXPECT_EQ(ruined, std::vector<std::string>{scene.bottom->userID() + " footman"});
}

// ---- Swapping stats ----

TEST_F(AbilityKindsTest, SwapStatFacts) {
  // The four starting numbers differ, so each result shows which stat of which card it came from.
  // Without a condition card, "a1,c2" trades the target's own 2 and 5. With one, the target's
  // second stat becomes the other card's 9, and bothWays also writes the target's first stat, 2,
  // over the other's 7. A single stat without a condition card has nothing to trade with and
  // changes nothing.
  struct Case {
    std::string value;
    bool withCondition;
    int targetAttack, targetCulture, otherAttack, otherCulture;
  } cases[] = {
      // target attack 2 culture 5, condition card attack 7 culture 9
      {"a1,c2", false, 5, 2, 7, 9},
      {"a1", true, 7, 5, 7, 9},
      {"a1,custom=bothWays", true, 7, 5, 2, 9},
      {"a1,c2", true, 2, 9, 7, 9},
      {"a1,c2,custom=bothWays", true, 2, 9, 2, 9},
      {"a1", false, 2, 5, 7, 9},
  };
  for (const Case& c : cases) {
    AbilityScene board;
    Card* own = board.PlaceCard(board.top, "poet");
    Card* target = board.PlaceCard(board.top, "footman", 2, 5, 3);
    Card* other = board.PlaceCard(board.bottom, "rider", 7, 9, 3);
    // An empty condition column means that no second card takes part; otherwise the rider on the
    // enemy side is the one found.
    std::string condition = c.withCondition ? "enemy,type=Mounted" : "";
    auto* swap = board.Create(own, AbilityLine("SwapStat", "Place", condition, "type=Infantry", c.value, ""));
    auto* watcher = board.AddAbility(own, "watch", AbilityTrigger::STAT_CHANGE);
    board.Fire(AbilityTrigger::PLACE, own);
    ASSERT_EQ(swap->trackedCardTargets.size(), 1u) << c.value;
    EXPECT_EQ(target->GetCurrentAttack(), c.targetAttack) << c.value << c.withCondition;
    EXPECT_EQ(target->GetCurrentCulture(), c.targetCulture) << c.value << c.withCondition;
    EXPECT_EQ(other->GetCurrentAttack(), c.otherAttack) << c.value << c.withCondition;
    EXPECT_EQ(other->GetCurrentCulture(), c.otherCulture) << c.value << c.withCondition;
    // The watcher may hear other triggers too, so only STAT_CHANGE is counted. Two passes are
    // expected in every row, even the one in which no stat changes.
    int passes = 0;
    for (AbilityTrigger heard : watcher->triggers) passes += heard == AbilityTrigger::STAT_CHANGE;
    EXPECT_EQ(passes, 2) << c.value;
  }
}

TEST_F(AbilityKindsTest, SwappedDurabilityClearsDamage) {
  Card* own = scene.PlaceCard(scene.top, "poet");
  Card* target = scene.PlaceCard(scene.top, "footman", 4, 1, 3);
  // With durability 3 and damage 2, 1 durability is left, and that 1 becomes the new attack. The
  // old attack of 4 becomes the durability, and the damage has to go, or the new value would count
  // as already hurt.
  target->damage = 2;
  scene.Create(own, AbilityLine("SwapStat", "Place", "", "type=Infantry", "a1,d2", ""));
  scene.Fire(AbilityTrigger::PLACE, own);
  EXPECT_EQ(target->GetCurrentAttack(), 1);
  EXPECT_EQ(target->damage, 0);
  EXPECT_EQ(target->GetCurrentDurability(), 4);
}

// ---- Gold, blocks, markers ----

TEST_F(AbilityKindsTest, TakingFiveGoldFromThreeLeavesNothing) {
  Card* own = scene.PlaceCard(scene.top, "poet");
  scene.Create(own, AbilityLine("MoveGold", "Place", "", "type=Self", "g-5", ""));
  // The loss is larger than the stock: 3-5 would be -2, and the gold stops at 0.
  scene.top->gold->Add(nullptr, 3);
  scene.Fire(AbilityTrigger::PLACE, own);
  EXPECT_EQ(scene.top->gold->amount(), 0);
}

TEST_F(AbilityKindsTest, BlocksSilenceForTheRoundAndRemovalsForGood) {
  Card* own = scene.PlaceCard(scene.top, "poet");
  Card* plain = scene.PlaceCard(scene.bottom, "footman");
  Card* gifted = scene.PlaceCard(scene.bottom, "rider");
  // This buff is there only to give the rider an ability; the footman has none and so is no target
  // for a block, although max=2 leaves room for it.
  scene.Create(gifted, AbilityLine("GiveBuff", "PostCombat", "", "type=Self", "a1", ""));
  auto* block = scene.Create(own, AbilityLine("BlockAbility", "Place", "", "enemy,type=Any,max=2", "", ""));
  EXPECT_TRUE(block->IsBlockAbility());
  scene.Fire(AbilityTrigger::PLACE, own);
  EXPECT_EQ(block->trackedCardTargets.size(), 1u);  // never a card without abilities
  EXPECT_TRUE(gifted->abilitiesBlockedForRound);
  EXPECT_FALSE(plain->abilitiesBlockedForRound);

  // These two are created after the first firing, so they meet a rider that is already blocked for
  // the round.
  auto* remove = scene.Create(own, AbilityLine("RemoveAbility", "Place", "", "enemy,type=Any", "", ""));
  auto* again = scene.Create(own, AbilityLine("BlockAbility", "Place", "", "enemy,type=Any", "", ""));
  // RemoveAbility is built by the same class as BlockAbility and told apart by permanent; the cast
  // relies on that.
  EXPECT_TRUE(static_cast<BlockAbility*>(remove)->permanent);
  CardList found;
  // Asks for the possible targets without firing anything. The same list serves both searches,
  // which works because the first one leaves it empty.
  Ability::FindTargets(*again, again->target, found, {}, {}, true, false);
  EXPECT_TRUE(found.empty());  // a blocked card is not blocked twice
  Ability::FindTargets(*remove, remove->target, found, {}, {}, true, false);
  EXPECT_EQ(found.size(), 1u);  // but its abilities may still be removed
  // Removal goes beyond the block: the rider loses its abilities, and the mark for the round goes
  // with them.
  scene.Fire(AbilityTrigger::PLACE, own);
  EXPECT_TRUE(gifted->abilities.empty());
  EXPECT_FALSE(gifted->abilitiesBlockedForRound);
}

TEST_F(AbilityKindsTest, DoNothingLendsItsTargetsToTheOtherAbilitiesWhileItHolds) {
  Card* own = scene.PlaceCard(scene.top, "poet");
  Card* friendCard = scene.PlaceCard(scene.top, "footman");
  Ability* first = scene.Create(own, AbilityLine("GiveBuff", "PostCombat", "", "type=Self", "a1", ""));
  Ability* second = scene.Create(own, AbilityLine("MoveGold", "PostCombat", "", "type=Self", "g1", ""));
  // The marker has no effect of its own. It passes its targets on to the other abilities of the
  // same card as extra condition cards, here to first and second.
  auto* marker = scene.Build<DoNothing>(own, AbilityLine("DoNothing", "Always", "", "type=Any,max=-1", "", ""));
  marker->DoAbility(nullptr, {own}, AbilityTrigger::ALWAYS);
  EXPECT_TRUE(first->extraConditionCards.empty());  // its own card is never lent
  // Of the two targets only friendCard arrives, once for each sibling, and the marker itself
  // receives none.
  marker->DoAbility(nullptr, {own, friendCard}, AbilityTrigger::ALWAYS);
  for (Ability* sibling : {first, second}) {
    ASSERT_EQ(sibling->extraConditionCards.size(), 1u);
    EXPECT_EQ(sibling->extraConditionCards.front().Get(), friendCard);
  }
  EXPECT_TRUE(marker->extraConditionCards.empty());
  // Withdrawing the one lent card has to empty both siblings' lists.
  marker->UndoAbility(nullptr, {friendCard}, AbilityTrigger::ALWAYS);
  EXPECT_TRUE(first->extraConditionCards.empty());
  EXPECT_TRUE(second->extraConditionCards.empty());
}

TEST_F(AbilityKindsTest, TheLoadCheckRefusesSwapsAndPropertiesItCannotRun) {
  // A swap needs at least one stat, and two stats need different numbers, so "a1,c1" is refused
  // where "a1,c2" passes. A property needs a known name and, after the bar, exactly true or false.
  struct Case {
    std::string kind;
    std::string value;
    bool sound;
  } cases[] = {
      {"SwapStat", "a1,c2", true},          {"SwapStat", "a1", true},
      {"SwapStat", "a1,c1", false},         {"SwapStat", "", false},
      {"SetPlayerProperty", "custom=noRuins|true", true},
      {"SetPlayerProperty", "custom=alwaysPayBank|false", true},
      {"SetPlayerProperty", "custom=noRuins", false},
      {"SetPlayerProperty", "custom=noRuins|yes", false},
      {"SetPlayerProperty", "custom=richer|true", false},
  };
  // The check returns its complaints, so an empty result means a sound line and is compared with
  // the flag of the row.
  for (const Case& c : cases)
    EXPECT_EQ(AbilityFactory::CheckAbilityLine(AbilityLine(c.kind, "Place", "", "type=Self", c.value, "")).empty(),
              c.sound)
        << c.kind << " " << c.value;
}

}  // namespace
}  // namespace korvath
