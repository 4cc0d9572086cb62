/*
 * Tests the order in which cards react to a trigger, from the sort up to the abilities themselves.
 * The engine collects the district cards, adds pool cards that may fire, orders them by slot with
 * blocking abilities first, and schedules one step per card. Equal cards depend on the seeded
 * random draws and on how IntroSort leaves ties, so both must be repeatable. CombatScene notes
 * each ability that hears a trigger, and the tests compare that list once the actions have
 * settled. The last test asks whether an ability can still act in the current round.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "engine/GameRandom.h"
#include "engine/IntroSort.h"
#include "presentation/PhaseDisplay.h"
#include "tests/engine/CombatScene.h"

namespace korvath {
namespace {

using testing::CombatScene;
using testing::TestAbility;

// ---- The sort ----

struct Item {
  // Slot and block decide the order. The name is never compared, so it shows where the sort moved
  // equal items.
  int slot;
  bool block;
  char name;
};

// Lower slots come first, and within a slot the blocking items. Everything else is a tie and
// returns 0, which leaves the outcome to the sort's own procedure.
int CompareItems(const Item& x, const Item& y) {
  if (x.slot != y.slot) return x.slot < y.slot ? -1 : 1;
  if (x.block && !y.block) return -1;
  if (y.block && !x.block) return 1;
  return 0;
}

std::string Names(const std::vector<Item>& items) {
  std::string names;
  for (const Item& item : items) names += item.name;
  return names;
}

TEST(IntroSortTest, TiesComeOutInTheOrderTheProcedureLeaves) {
  // Three cards: the compare-and-swaps move the slot-0 card over both equal ones and reverse them.
  std::vector<Item> three{{1, false, 'x'}, {1, false, 'y'}, {0, false, 'z'}};
  // The pairs are compared as first-second, first-third and second-third. x and y tie and stay, z
  // swaps with x to give z y x, and y and x tie again.
  IntroSort(three, CompareItems);
  EXPECT_EQ(Names(three), "zyx");

  // Twenty cards go through one partition; the expected order was worked out by hand from the
  // procedure (a stable sort would give "dbfilnqscgkpjeotahmr").
  std::vector<Item> twenty{{3, 0, 'a'}, {0, 0, 'b'}, {1, 0, 'c'}, {0, 1, 'd'}, {2, 0, 'e'}, {0, 0, 'f'}, {1, 0, 'g'},
                           {3, 0, 'h'}, {0, 0, 'i'}, {2, 1, 'j'}, {1, 0, 'k'}, {0, 0, 'l'}, {3, 0, 'm'}, {0, 0, 'n'},
                           {2, 0, 'o'}, {1, 0, 'p'}, {0, 0, 'q'}, {4, 0, 'r'}, {0, 0, 's'}, {2, 0, 't'}};
  ASSERT_EQ(twenty.capacity(), 20u);
  IntroSort(twenty, CompareItems);
  // The slots are in order and d and j, the two blocking items, lead theirs. Within slot 0 the
  // rest reads b q f i s l n, not the input order, and a change to the partition would show there.
  EXPECT_EQ(Names(twenty), "dbqfislncgpkjotehmar");
}

TEST(IntroSortTest, LongListsComeOutSorted) {
  // A fixed seed gives the same 500 items on each run. With 9 slots and 2 block values there are
  // many ties.
  std::mt19937 random(7);
  std::vector<Item> items;
  for (int i = 0; i < 500; ++i) items.push_back({static_cast<int>(random() % 9), random() % 5 == 0, 'a'});
  std::vector<Item> sorted = items;
  IntroSort(sorted, CompareItems);
  EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end(),
                             [](const Item& x, const Item& y) { return CompareItems(x, y) < 0; }));
  auto count = [](const std::vector<Item>& list, int slot, bool block) {
    return std::count_if(list.begin(), list.end(), [&](const Item& i) { return i.slot == slot && i.block == block; });
  };
  // Being sorted is not enough, as a sort that lost or doubled items could pass. The counts per
  // slot and block must match the input.
  for (int slot = 0; slot < 9; ++slot)
    for (bool block : {false, true}) EXPECT_EQ(count(sorted, slot, block), count(items, slot, block));
}

// ---- District cards ----

class DistrictCardsTest : public ::testing::Test {
 protected:
  // Placed one after another, so the index in the returned list is also the card's slot in the
  // district.
  std::vector<Card*> Fill(Player* player, int count) {
    std::vector<Card*> cards;
    for (int i = 0; i < count; ++i) cards.push_back(scene.Place(player, 1, 1, 1));
    return cards;
  }
  CombatScene scene;
};

TEST_F(DistrictCardsTest, UnorderedListsNetPlayerZeroFirst) {
  std::vector<Card*> zero = Fill(scene.top, 2);
  std::vector<Card*> one = Fill(scene.bottom, 3);
  EXPECT_EQ(scene.engine->GetAllDistrictCards(false), (std::vector<Card*>{zero[0], zero[1], one[0], one[1], one[2]}));
}

TEST_F(DistrictCardsTest, OrderedPairsEachSlotWithOneDrawPerSlot) {
  std::vector<Card*> zero = Fill(scene.top, 8);
  std::vector<Card*> one = Fill(scene.bottom, 8);
  // Seeded so that the sequence of draws can be replayed below.
  GameRandom::SetSeed(42, true);
  std::vector<Card*> cards = scene.engine->GetAllDistrictCards(true);
  ASSERT_EQ(cards.size(), 16u);
  for (size_t slot = 0; slot < 8; ++slot) {
    std::vector<Card*> pair{cards[2 * slot], cards[2 * slot + 1]};
    // The draw decides which player's card leads a slot, so both orders are accepted, but the two
    // cards must stay together.
    EXPECT_TRUE(pair == (std::vector<Card*>{zero[slot], one[slot]}) || pair == (std::vector<Card*>{one[slot], zero[slot]}));
  }
  // The value after the ordering marks how far the random sequence has moved. Starting again from
  // the same seed and drawing eight times must lead to the same value; an extra draw would put
  // later random results out of step.
  double next = GameRandom::RangeDouble(0, 1, true);
  GameRandom::SetSeed(42, true);
  for (int draw = 0; draw < 8; ++draw) GameRandom::RangeDouble(0, 1, true);
  EXPECT_EQ(GameRandom::RangeDouble(0, 1, true), next);  // exactly eight draws
}

TEST_F(DistrictCardsTest, OrderedWalksTheLongerDistrict) {
  std::vector<Card*> zero = Fill(scene.top, 2);
  std::vector<Card*> one = Fill(scene.bottom, 4);
  std::vector<Card*> cards = scene.engine->GetAllDistrictCards(true);
  ASSERT_EQ(cards.size(), 6u);
  // Slots 0 and 1 give two cards each and fill places 0 to 3. From there only the longer district
  // has cards, which follow in slot order.
  EXPECT_EQ(cards[4], one[2]);
  EXPECT_EQ(cards[5], one[3]);
  for (Card* card : zero) EXPECT_NE(std::find(cards.begin(), cards.end(), card), cards.end());
}

// ---- Firing a trigger ----

class TriggerTest : public ::testing::Test {
 protected:
  void Fire(AbilityTrigger trigger, Card* triggeringCard = nullptr, Player* triggeringPlayer = nullptr) {
    scene.engine->TriggerAllCardAbilities(AnimationManager::GetNewRootAction(), trigger, triggeringCard,
                                          triggeringPlayer);
  }

  // Ten cards at slot 0: one per district and four pool cards per player that may fire from a
  // draw pool; the ones at slot 1 come last.
  std::vector<std::string> OrderForSeed(int seed) {
    // Clears what was heard, seeds, fires and lets the chain finish, so that each call starts from
    // the same state and the seed alone makes the difference.
    scene.heard.clear();
    GameRandom::SetSeed(seed, true);
    Fire(AbilityTrigger::PRE_COMBAT);
    scene.Settle();
    return scene.heard;
  }

  // Six abilities per player: the first placed card is at slot 0, the second at slot 1, and the
  // four pool cards count as slot 0. The running number keeps the names apart, d0 to p5 for the
  // top player and d6 to p11 for the bottom one.
  void BuildCrowdAtSlotZero() {
    int n = 0;
    for (Player* player : {scene.top, scene.bottom}) {
      scene.AddAbility(scene.Place(player, 1, 1, 1), "d" + std::to_string(n++));
      scene.AddAbility(scene.Place(player, 1, 1, 1), "late" + std::to_string(n++));
      for (Direction direction : {Direction::UP, Direction::RIGHT, Direction::DOWN, Direction::LEFT})
        scene.AddAbility(scene.Deal(player, direction), "p" + std::to_string(n++))->sequence.canTriggerFromDraft = true;
    }
  }

  CombatScene scene;
};

TEST_F(TriggerTest, TheOrderIsTheSameForASeedAndDiffersBetweenSeeds) {
  BuildCrowdAtSlotZero();
  std::vector<std::string> first = OrderForSeed(11);
  ASSERT_EQ(first.size(), 12u);
  EXPECT_EQ(OrderForSeed(11), first);
  EXPECT_NE(OrderForSeed(12), first);
  // Whatever the seed, the slot-1 cards come after every slot-0 card.
  for (int seed : {11, 12, 13}) {
    std::vector<std::string> order = OrderForSeed(seed);
    // The two late cards tie with each other, so just the prefix is compared.
    EXPECT_EQ(order[10].substr(0, 4), "late");
    EXPECT_EQ(order[11].substr(0, 4), "late");
  }
}

TEST_F(TriggerTest, ABlockAbilityGoesFirstAmongItsSlot) {
  BuildCrowdAtSlotZero();
  Card* blocker = scene.Place(scene.bottom, 1, 1, 1);
  // Moving the card to the front makes it slot 0 and pushes the cards placed before it back by
  // one. The other slot-0 cards tie at random, so a blocker without precedence would not lead for
  // each seed.
  blocker->gameObject().SetSiblingIndex(0);
  scene.AddAbility(blocker, "blocker")->blocks = true;
  for (int seed : {1, 2, 3, 4}) EXPECT_EQ(OrderForSeed(seed).front(), "blocker") << seed;
}

TEST_F(TriggerTest, PoolCardsThatCannotFireFromThePoolHearNothing) {
  // This pool card does not have canTriggerFromDraft set, unlike the ones in the crowd above.
  scene.AddAbility(scene.Deal(scene.top, Direction::UP), "pool");
  scene.AddAbility(scene.Place(scene.top, 1, 1, 1), "placed");
  Fire(AbilityTrigger::PRE_DRAFT);
  scene.Settle();
  EXPECT_EQ(scene.heard, (std::vector<std::string>{"placed"}));
}

TEST_F(TriggerTest, AnUnplacedTriggeringCardFiresOnlyForItsPick) {
  TestAbility* ability = scene.AddAbility(scene.Place(scene.top, 1, 1, 1), "placed");
  Card* picked = scene.Deal(scene.top, Direction::LEFT);
  // The picked card lies in the pool, not in a district. For this trigger that silences even the
  // placed card, which could otherwise react.
  Fire(AbilityTrigger::EACH_PLACE, picked);
  scene.Settle();
  EXPECT_TRUE(ability->triggers.empty());

  Fire(AbilityTrigger::SELECT_DRAFT_CARD, picked, scene.bottom);
  scene.Settle();
  ASSERT_EQ(ability->triggers, (std::vector<AbilityTrigger>{AbilityTrigger::SELECT_DRAFT_CARD}));
  // The ability is told which card was picked and by whom, and the two need not belong together:
  // the card was dealt to the top player and the pick is the bottom one's.
  EXPECT_EQ(ability->triggerers[0].triggeringCard.Get(), picked);
  EXPECT_EQ(ability->triggerers[0].triggeringPlayer.Get(), scene.bottom);
}

TEST_F(TriggerTest, HiddenSkillsFireNothing) {
  TestAbility* ability = scene.AddAbility(scene.Place(scene.top, 1, 1, 1), "placed");
  Tutorial tutorial;
  tutorial.flags[Tutorial::TutorialFlag::HIDE_SKILLS] = true;
  scene.tutorials->SetCurrentTutorial(&tutorial);
  Fire(AbilityTrigger::PRE_COMBAT);
  scene.Settle();
  // The manager holds a pointer to the local tutorial, so it is cleared before the tutorial goes
  // out of scope.
  scene.tutorials->ClearTutorial();
  EXPECT_TRUE(ability->triggers.empty());
}

TEST_F(TriggerTest, ACardReactingToEverythingIsScheduledOnceUntilItsStepRuns) {
  Card* card = scene.Place(scene.top, 1, 1, 1);
  TestAbility* always = scene.AddAbility(card, "always", AbilityTrigger::ALWAYS);
  // Three triggers are fired before any step runs. The first schedules the card, UNDO_ALL still
  // reaches it, and PRE_SACRIFICE is dropped because the card is already waiting.
  Fire(AbilityTrigger::PRE_COMBAT);
  Fire(AbilityTrigger::UNDO_ALL, card);
  Fire(AbilityTrigger::PRE_SACRIFICE);
  EXPECT_EQ(scene.engine->_cardsScheduledToTrigger.size(), 1u);
  scene.Settle();
  EXPECT_EQ(always->triggers, (std::vector<AbilityTrigger>{AbilityTrigger::PRE_COMBAT, AbilityTrigger::UNDO_ALL}));
  // Running the step takes the card off the list; if it stayed there, the card would miss later
  // triggers.
  EXPECT_TRUE(scene.engine->_cardsScheduledToTrigger.empty());

  Fire(AbilityTrigger::POST_COMBAT);  // free to be scheduled again
  scene.Settle();
  EXPECT_EQ(always->triggers.back(), AbilityTrigger::POST_COMBAT);
}

TEST_F(TriggerTest, ACardRunsAllItsAbilitiesBeforeTheNextCardAndSkipsWhenDestroyed) {
  Card* first = scene.Place(scene.top, 1, 1, 1);
  Card* second = scene.Place(scene.top, 1, 1, 1);
  Card* third = scene.Place(scene.top, 1, 1, 1);
  TestAbility* a = scene.AddAbility(first, "a");
  scene.AddAbility(first, "b");
  scene.AddAbility(second, "c");
  scene.AddAbility(third, "gone");
  // A trigger fired by an ability runs before that ability's next sibling.
  a->effect = [this, third](PendingAction* step) {
    third->destroyed = true;
    if (scene.heard.size() == 1) scene.engine->TriggerAllCardAbilities(step, AbilityTrigger::DAMAGED, nullptr, nullptr);
  };
  Fire(AbilityTrigger::PRE_COMBAT);
  scene.Settle();
  // The first a fires the nested trigger, which runs a, b and c in full. Then the outer one goes
  // on with b and c. The third card was marked destroyed before its turn came, so "gone" is never
  // heard.
  EXPECT_EQ(scene.heard, (std::vector<std::string>{"a", "a", "b", "c", "b", "c"}));
}

// ---- Whether an ability can still act this round ----

struct StillTriggersCase {
  AbilityTrigger trigger;
  int phase;
  // Whether the round is past its pre-combat step; within the war phase this decides for
  // PRE_COMBAT.
  bool afterPreCombat;
  bool expected;
};

TEST(CanStillTriggerThisRoundTest, ByTriggerAndPhase) {
  CombatScene scene;
  auto* phases = scene.rt.CreateObject("Phases")->AddComponent<PhaseDisplay>();
  scene.engine->phaseDisplay = phases;
  TestAbility* ability = scene.AddAbility(scene.Place(scene.top, 1, 1, 1), "a");
  // A trigger counts until its moment has passed: CONQUER is gone by the war phase, POST_COMBAT by
  // scoring and PRE_SCORING by the restore phase. PRE_COMBAT falls inside the war phase, so there
  // the flag decides, while in the conquer phase a set flag changes nothing. PLACE is still
  // possible in the last phase listed.
  const StillTriggersCase cases[] = {
      {AbilityTrigger::CONQUER, PhaseDisplay::CONQUER, false, true},
      {AbilityTrigger::CONQUER, PhaseDisplay::WAR, false, false},
      {AbilityTrigger::POST_COMBAT, PhaseDisplay::WAR, true, true},
      {AbilityTrigger::POST_COMBAT, PhaseDisplay::SCORE, false, false},
      {AbilityTrigger::PRE_SACRIFICE, PhaseDisplay::SCORE, false, false},
      {AbilityTrigger::PRE_COMBAT, PhaseDisplay::WAR, false, true},
      {AbilityTrigger::PRE_COMBAT, PhaseDisplay::WAR, true, false},
      {AbilityTrigger::PRE_COMBAT, PhaseDisplay::CONQUER, true, true},
      {AbilityTrigger::PRE_SCORING, PhaseDisplay::SCORE, false, true},
      {AbilityTrigger::PRE_SCORING, PhaseDisplay::RESTORE, false, false},
      {AbilityTrigger::PLACE, PhaseDisplay::RESTORE, true, true},
  };
  for (const StillTriggersCase& c : cases) {
    // One ability serves for all cases; it is neither complete nor held back, so the trigger and
    // the phase alone decide.
    ability->trigger = c.trigger;
    phases->currentPhase = c.phase;
    scene.engine->afterPreCombat = c.afterPreCombat;
    EXPECT_EQ(ability->CanStillTriggerThisRound(), c.expected)
        << static_cast<int>(c.trigger) << " in phase " << c.phase;
  }
  ability->trigger = AbilityTrigger::CONQUER;
  // Long past the conquer phase, so only the flag on the next line can make the answer true.
  phases->currentPhase = PhaseDisplay::RESTORE;
  scene.engine->afterEndPhase = true;  // after the round's end everything counts again
  EXPECT_TRUE(ability->CanStillTriggerThisRound());
  ability->SetComplete(true);  // but never a complete ability
  EXPECT_FALSE(ability->CanStillTriggerThisRound());
  ability->SetComplete(false);
  // A sequence that holds the ability back also outweighs the end of the round. Completion is
  // undone first, so that this is the only reason left.
  ability->SetSequenceAllows(false);
  EXPECT_FALSE(ability->CanStillTriggerThisRound());
}

}  // namespace
}  // namespace korvath
