/*
 * Exercises combat from the defender's side. Attacking cards become a descending list of damage
 * values, and each accepted sacrifice gives the value at damageIndex to one defender and moves the
 * index on. The damage tests call SetupDamages on the top player directly, without the surrounding
 * phase. The war tests enter through StartCombat and read the order of events from a TestAbility
 * used as witness. Queued actions need frames, so a test settles the scene before it reads their
 * outcome, while a sacrifice shows in the values and the index at once.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "engine/GameRandom.h"
#include "tests/engine/CombatScene.h"

namespace korvath {
namespace {

using testing::CombatScene;
using testing::TestAbility;

// A stat that is gone reads as -1, so the list keeps its length and the comparison fails instead
// of dereferencing a dead reference.
std::vector<int> Amounts(const std::vector<Ref<Stat>>& stats) {
  std::vector<int> amounts;
  for (const Ref<Stat>& stat : stats) amounts.push_back(stat ? stat->amount() : -1);
  return amounts;
}

// The top player defends against attackers of the bottom player.
class DamageSetupTest : public ::testing::Test {
 protected:
  // Settling before the return lets the damage stats land, so a test can compare and assign them
  // straight away. An attack of 0 may be listed and adds no value.
  void Attack(const std::vector<int>& attacks) {
    std::vector<Card*> opposing;
    for (int attack : attacks) opposing.push_back(scene.Place(scene.bottom, attack, 0, 1));
    scene.top->SetupDamages(AnimationManager::GetNewRootAction(), true, opposing);
    scene.Settle();
  }

  Card* Defender(int durability) { return scene.Place(scene.top, 0, 0, durability); }

  // Looks the direction up from the card on each call, so tests name cards and do not depend on
  // the slot a card was given.
  void Sacrifice(Card* card, bool simulate = false) {
    scene.top->TrySacrificeCard(scene.top->district->GetDirectionForCombatCard(card), nullptr, simulate);
  }

  CombatScene scene;
};

TEST_F(DamageSetupTest, OneValuePerAttackingCardLargestFirstShownInRowsOfFour) {
  for (int attack : {3, 0, 5, 3, 2, 1}) scene.Place(scene.bottom, attack, 0, 1);
  // Slots count from 0 in placing order, so slot 4 holds the attacker with attack 2.
  scene.bottom->district->GetCardForSlot(4)->DiscardPreResolution(nullptr, false, "");
  scene.top->SetupDamages(AnimationManager::GetNewRootAction(), true, scene.bottom->district->GetCards());
  scene.Settle();
  Player& top = *scene.top;
  EXPECT_EQ(top.damageValues, (std::vector<int>{5, 3, 3, 1}));  // attack 0 and the knocked-out 2 send none
  EXPECT_EQ(top.originalDamageValues, top.damageValues);
  EXPECT_EQ(Amounts(top.damageStats), top.damageValues);
  for (const Ref<Stat>& stat : top.damageStats) EXPECT_TRUE(stat->gameObject().activeSelf());  // landed
  // Columns are 40 apart starting at x = -40, which puts the fourth value at -40 + 3 * 40 = 80.
  EXPECT_EQ(top.damageStats[0]->gameObject().localPosition(), (Vec2{-40, 40}));
  EXPECT_EQ(top.damageStats[3]->gameObject().localPosition(), (Vec2{80, 40}));
  EXPECT_EQ(top.damageIndex, 0);
}

// With no values at all the current value reads -1 and combat counts as done, even though a
// defender with durability 3 could still take damage.
TEST_F(DamageSetupTest, NoAttackersLeaveNothingToPlace) {
  Defender(3);
  Attack({0});
  EXPECT_TRUE(scene.top->damageValues.empty());
  EXPECT_EQ(scene.top->GetCurrentDamageValue(), -1);
  EXPECT_TRUE(scene.top->DoneWithCombat());
}

// Index 4 wraps to column 0 of the next row: x returns to -40 and y drops from 40 to 0.
TEST_F(DamageSetupTest, TheFifthValueStartsASecondRow) {
  Attack({1, 1, 1, 1, 1});
  EXPECT_EQ(scene.top->damageStats[4]->gameObject().localPosition(), (Vec2{-40, 0}));
}

// One scenario with its expected end state. The values are the whole list after all sacrifices, so
// a list longer than the attacks means that a split happened.
struct SplitCase {
  std::vector<int> attacks;
  std::vector<int> durabilities;  // defenders, sacrificed in this order
  bool unbreakable;
  std::vector<int> values;       // afterwards
  std::vector<int> pending;      // per defender
  int damageIndex;
};

// A value splits when the defender has less durability left than half of it. For 8 on two cards of
// durability 1, the first split gives 4 and 4 and the second turns the remaining 4 into 2 and 2,
// leaving 4, 2, 2 with the index at 2. Pending damage records the value before its split, here 8
// and 4, not the half that stays in the list.
TEST(DamageSplitTest, ValuesSplitWhenTheCardCannotTakeHalf) {
  const SplitCase cases[] = {
      {{6, 3}, {2}, false, {3, 3, 3}, {6}, 1},     // the card keeps 3, the next value is 3
      {{6, 3}, {3}, false, {6, 3}, {6}, 1},        // exactly half left: the whole value
      {{7}, {2}, false, {4, 3}, {7}, 1},           // an odd value: the larger half stays
      {{8}, {1, 1}, false, {4, 2, 2}, {8, 4}, 2},  // the floor half splits again
      {{10}, {1}, true, {10}, {10}, 1},            // unbreakable takes it whole
  };
  for (const SplitCase& c : cases) {
    // A new scene for each case, because placed cards, damage values and the index would otherwise
    // carry over into the next one.
    CombatScene scene;
    std::vector<Card*> opposing;
    for (int attack : c.attacks) opposing.push_back(scene.Place(scene.bottom, attack, 0, 1));
    std::vector<Card*> defenders;
    for (int durability : c.durabilities) {
      defenders.push_back(scene.Place(scene.top, 0, 0, durability));
      defenders.back()->unbreakable = c.unbreakable;
    }
    // This card is never sacrificed, so values left over still have a defender to go to and the
    // check of DoneWithCombat below depends on the index reaching the end of the list.
    scene.Place(scene.top, 0, 0, 9);  // room for the rest
    scene.top->SetupDamages(AnimationManager::GetNewRootAction(), true, opposing);
    scene.Settle();
    for (Card* defender : defenders)
      scene.top->TrySacrificeCard(scene.top->district->GetDirectionForCombatCard(defender), nullptr, false);
    EXPECT_EQ(scene.top->damageValues, c.values);
    EXPECT_EQ(Amounts(scene.top->damageStats), c.values);
    for (size_t i = 0; i < defenders.size(); ++i) EXPECT_EQ(defenders[i]->pendingDamage, c.pending[i]);
    EXPECT_EQ(scene.top->damageIndex, c.damageIndex);
    EXPECT_EQ(scene.top->damageStats[0]->damageTarget(), defenders[0]);
    EXPECT_EQ(scene.top->DoneWithCombat(), c.damageIndex == static_cast<int>(c.values.size()));
    // The search includes inactive objects, so the text is found even if its object is switched
    // off by now.
    bool splitShown = false;
    for (FloatingText* text : scene.rt.root().GetComponentsInChildren<FloatingText>(true))
      splitShown = splitShown || text->text->text == "Split!";
    EXPECT_EQ(splitShown, c.values.size() > c.attacks.size());
  }
}

// The first sacrifice is the one accepted: it uses up durability 2 and moves the index to 1. The
// four calls after it must leave the index and both cards' pending damage alone.
TEST_F(DamageSetupTest, RefusedSacrificesChangeNothing) {
  Card* spent = Defender(2);
  Card* out = Defender(5);
  out->discardedPreResolution = true;
  Attack({2, 2});
  Sacrifice(spent);
  Sacrifice(spent);  // its armor is used up by pending damage
  Sacrifice(out);
  scene.top->TrySacrificeCard(Direction::LOWER_RIGHT, nullptr, false);  // an empty slot
  scene.top->TrySacrificeCard(Direction::TAP, nullptr, false);          // no slot at all
  EXPECT_EQ(scene.top->damageIndex, 1);
  EXPECT_EQ(spent->pendingDamage, 2);
  EXPECT_EQ(out->pendingDamage, 0);
}

// A simulated sacrifice splits the plain numbers, 6 and 3 becoming 3, 3, 3, but leaves the visible
// stats at 6 and 3 without a target. AIResetSacrifices then has to restore the values, the index
// and the card's pending damage.
TEST_F(DamageSetupTest, SimulatedSacrificesLeaveTheStatsAndTheResetRestoresTheValues) {
  Card* card = Defender(2);
  Attack({6, 3});
  Sacrifice(card, true);
  EXPECT_EQ(scene.top->damageValues, (std::vector<int>{3, 3, 3}));
  EXPECT_EQ(Amounts(scene.top->damageStats), (std::vector<int>{6, 3}));
  EXPECT_FALSE(scene.top->damageStats[0]->damageTarget());
  scene.top->AIResetSacrifices();
  EXPECT_EQ(scene.top->damageValues, (std::vector<int>{6, 3}));
  EXPECT_EQ(scene.top->damageIndex, 0);
  EXPECT_EQ(card->pendingDamage, 0);
}

TEST_F(DamageSetupTest, ResetTakesBackEveryAssignment) {
  Card* card = Defender(2);
  Attack({6, 3});
  Sacrifice(card);
  // Confirms that the split really added a third stat; otherwise the return to two stats below
  // would prove nothing.
  ASSERT_EQ(scene.top->damageStats.size(), 3u);
  scene.top->ResetCombat();
  EXPECT_EQ(scene.top->damageValues, (std::vector<int>{6, 3}));
  EXPECT_EQ(Amounts(scene.top->damageStats), (std::vector<int>{6, 3}));
  for (const Ref<Stat>& stat : scene.top->damageStats) EXPECT_TRUE(stat->gameObject().activeSelf());  // no flights
  EXPECT_EQ(scene.top->damageIndex, 0);
  EXPECT_EQ(card->pendingDamage, 0);
  EXPECT_EQ(scene.top->damagePos->ChildCount(), 2);  // the old stats went back to their pool
}

// ---- The WAR phase ----

class WarPhaseTest : public ::testing::Test {
 protected:
  // The fixture's tutorial ends the flow after scoring, so a settled scene still shows the state
  // the war left behind.
  WarPhaseTest() {
    tutorial.flags[Tutorial::TutorialFlag::END_AFTER_SCORING] = true;  // stop after the round's scoring
    scene.tutorials->SetCurrentTutorial(&tutorial);
  }
  // Detaches the tutorial while it still exists: members are destroyed after this body runs, the
  // tutorial before the scene.
  ~WarPhaseTest() override { scene.tutorials->ClearTutorial(); }

  // With attack 0 and durability 0 the witness sends no damage and has no armor to absorb any. Add
  // it after the fighting cards, so that they keep the first slots, which the tests address as UP
  // and DOWN.
  TestAbility* Witness() { return scene.AddAbility(scene.Place(scene.top, 0, 0, 0), "witness"); }

  void Start() {
    scene.engine->StartCombat(AnimationManager::GetNewRootAction());
    scene.Settle();
  }

  // Keeps the three phase triggers in the order heard and drops others, such as DAMAGED, whose
  // number depends on the cards in play.
  static std::vector<AbilityTrigger> CombatTriggers(const TestAbility& ability) {
    std::vector<AbilityTrigger> heard;
    for (AbilityTrigger trigger : ability.triggers)
      if (trigger == AbilityTrigger::PRE_COMBAT || trigger == AbilityTrigger::PRE_SACRIFICE ||
          trigger == AbilityTrigger::POST_COMBAT)
        heard.push_back(trigger);
    return heard;
  }

  CombatScene scene;
  Tutorial tutorial;
};

// The top player must place 3 and 1, the bottom player 2. Each value equals the durability of its
// target, so guard, wall and raider fall without a split, and the archer is never hit.
TEST_F(WarPhaseTest, SacrificesAreDealtWhenBothPlayersAreDone) {
  Card* guard = scene.Place(scene.top, 2, 0, 3);
  Card* wall = scene.Place(scene.top, 0, 0, 1);
  Card* raider = scene.Place(scene.bottom, 3, 0, 2);
  Card* archer = scene.Place(scene.bottom, 1, 0, 5);
  TestAbility* witness = Witness();
  Start();
  ASSERT_EQ(scene.engine->state, StateEnum::STATE_COMBAT);
  EXPECT_FALSE(scene.engine->_inputSuspended);
  EXPECT_TRUE(scene.engine->afterPreCombat);
  EXPECT_EQ(scene.top->damageValues, (std::vector<int>{3, 1}));
  EXPECT_EQ(scene.bottom->damageValues, (std::vector<int>{2}));
  EXPECT_EQ(scene.engine->stats.GetStat(GameStats::STAT_DAMAGE, scene.bottom), 4);  // sent by the bottom player
  EXPECT_EQ(scene.engine->stats.GetStat(GameStats::STAT_DAMAGE, scene.top), 2);

  scene.top->HandleCombatInput(Direction::UP);     // 3 on the guard
  scene.top->HandleCombatInput(Direction::DOWN);   // 1 on the wall: done
  EXPECT_EQ(scene.engine->state, StateEnum::STATE_COMBAT);  // the bottom player is not
  // The second player to finish sets off the dealing; until this input the assigned damage is only
  // pending.
  scene.bottom->HandleCombatInput(Direction::UP);  // 2 on the raider
  scene.Settle();

  EXPECT_EQ(scene.engine->state, StateEnum::STATE_PLACING);
  for (Card* card : {guard, wall, raider}) EXPECT_TRUE(card->discardedPreResolution);
  EXPECT_FALSE(archer->discardedPreResolution);
  EXPECT_EQ(guard->pendingDamage, 0);
  EXPECT_EQ(CombatTriggers(*witness), (std::vector<AbilityTrigger>{AbilityTrigger::PRE_COMBAT,
                                                                     AbilityTrigger::PRE_SACRIFICE,
                                                                     AbilityTrigger::POST_COMBAT}));
  scene.engine->HandlePlayerCombatDone();  // late: changes nothing
  scene.Settle();
  EXPECT_EQ(CombatTriggers(*witness).size(), 3u);
}

// Nobody has a value to place, so both players count as done from the start. The second
// StartCombat comes before any frame has run, and hearing each trigger once shows that it added no
// second war.
TEST_F(WarPhaseTest, WithoutAttacksTheWarResolvesWithoutInputAndStartsOnce) {
  scene.Place(scene.top, 0, 0, 3);
  TestAbility* witness = Witness();
  scene.engine->StartCombat(AnimationManager::GetNewRootAction());
  scene.engine->StartCombat(AnimationManager::GetNewRootAction());  // ignored: combat is on
  scene.Settle();
  EXPECT_EQ(scene.engine->state, StateEnum::STATE_PLACING);
  EXPECT_EQ(CombatTriggers(*witness), (std::vector<AbilityTrigger>{AbilityTrigger::PRE_COMBAT,
                                                                     AbilityTrigger::PRE_SACRIFICE,
                                                                     AbilityTrigger::POST_COMBAT}));
}

// Whose damage is dealt first for a seed: 0 the top player's, 1 the bottom player's.
int FirstDealt(int seed) {
  // Each call builds its own scene, so two calls with the same seed start from the same position.
  CombatScene scene;
  Tutorial tutorial;
  tutorial.flags[Tutorial::TutorialFlag::END_AFTER_SCORING] = true;
  scene.tutorials->SetCurrentTutorial(&tutorial);
  // Attack 1 against durability 4 neither splits nor uses up the defender, so each side has
  // exactly one hit to deal.
  scene.Place(scene.top, 1, 0, 4);
  scene.Place(scene.bottom, 1, 0, 4);
  TestAbility* witness = scene.AddAbility(scene.Place(scene.top, 0, 0, 0), "witness");
  // Seeded after the setup and right before combat, so random numbers drawn while placing cards
  // cannot shift the dealing order.
  GameRandom::SetSeed(seed, true);
  scene.engine->StartCombat(AnimationManager::GetNewRootAction());
  scene.Settle();
  scene.top->HandleCombatInput(Direction::UP);
  scene.bottom->HandleCombatInput(Direction::UP);
  scene.Settle();
  scene.tutorials->ClearTutorial();
  // TestAbility appends to triggers and triggerers together, so the position of the first DAMAGED
  // also finds the card that was hit. Without such a trigger the result is -1.
  auto damaged = std::find(witness->triggers.begin(), witness->triggers.end(), AbilityTrigger::DAMAGED);
  if (damaged == witness->triggers.end()) return -1;
  Card* hit = witness->triggerers[damaged - witness->triggers.begin()].triggeringCard.Get();
  return hit->GetCurrentPlayer() == scene.top ? 0 : 1;
}

// Each seed is played twice to show that the order repeats. The set must then hold both 0 and 1
// over the eight seeds, which rules out a fixed order.
TEST(WarDealingOrderTest, DrawnFromTheSeedAlikeEveryTime) {
  std::set<int> firsts;
  for (int seed = 1; seed <= 8; ++seed) {
    int first = FirstDealt(seed);
    EXPECT_NE(first, -1);
    EXPECT_EQ(FirstDealt(seed), first) << seed;
    firsts.insert(first);
  }
  EXPECT_EQ(firsts.size(), 2u);  // either side can go first
}

}  // namespace
}  // namespace korvath
