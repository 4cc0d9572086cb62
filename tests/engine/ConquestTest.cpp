/*
 * Checks how conquest chests are awarded, first as a pure calculation and then as a phase that
 * pays players. DecideAwards takes both sides' attack values and returns one award per chest that
 * has a winner, naming the attackers spent on it by index. The phase tests place cards, run
 * HandleConquests until the scene settles, and compare gold, points and the CONQUER triggers a
 * witness heard. Tutorial flags decide how far the flow runs past the chests, so they must be set
 * before the phase starts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/Conquest.h"
#include "engine/Round.h"
#include "platform/ui/AlphaGroup.h"
#include "presentation/ConquestChest.h"
#include "presentation/ConquestChests.h"
#include "tests/engine/CombatScene.h"

namespace korvath {
namespace {

using testing::CombatScene;
using testing::TestAbility;

// Fills just the two payout tables, which are indexed by chest, and leaves the rest of the round
// at its defaults.
Round Tables(std::vector<int> vp, std::vector<int> gold) {
  Round round;
  round.vpPerConquest = std::move(vp);
  round.goldPerConquest = std::move(gold);
  return round;
}

const Round kEarlyRound = Tables({3, 2, 1}, {1, 0, 0});
const Round kFinalRound = Tables({5, 3, 1}, {1, 0, 0});

// ---- The award rule ----

TEST(ConquestAwardsTest, TheWorkedExample) {
  // 2, 3, 5 against 4, 6: by count, by the stronger 6, then by count again.
  std::vector<ConquestAward> awards = Conquest::DecideAwards({2, 3, 5}, {4, 6}, 3, kEarlyRound, 3, 1);
  // Each row reads chest, winner, tie, index spent by side 0, index spent by side 1, points, gold,
  // with -1 for a side that spends nothing. Side 0 leads three to two and spends its 5 at index 2.
  // At two against two the 6 at index 1 wins for side 1. Side 0 then leads two to one and spends
  // its 3.
  EXPECT_EQ(awards, (std::vector<ConquestAward>{{0, 0, false, 2, -1, 3, 1},
                                                {1, 1, false, -1, 1, 2, 0},
                                                {2, 0, false, 1, -1, 1, 0}}));
}

// More attackers left wins the chest, and equal counts are decided by the strongest one. The
// winner spends its strongest, a tie spends both. In the fourth case side 0 spends its 7, the 5s
// cancel out, and 3 beats 1 for side 1.
TEST(ConquestAwardsTest, WhoWinsEachChest) {
  struct Case {
    std::vector<int> zero, one;
    std::vector<int> winners;  // 0, 1, or 2 for a tie, per chest that has a winner
  };
  const Case cases[] = {
      {{1, 2}, {}, {0, 0}},        // one chest per attacker, the last goes to nobody
      {{}, {}, {}},
      {{1, 5, 7}, {5, 7}, {0, 1, 0}},  // count, then the stronger 7, then count
      {{1, 5, 7}, {3, 5}, {0, 2, 1}},  // count, a tie of 5s, then 1 against 3
      {{4}, {4}, {2}},
  };
  for (const Case& c : cases) {
    std::vector<int> winners;
    for (const ConquestAward& award : Conquest::DecideAwards(c.zero, c.one, 3, kEarlyRound, 3, 1))
      winners.push_back(award.tie ? 2 : award.winner);
    EXPECT_EQ(winners, c.winners) << c.zero.size() << " against " << c.one.size();
  }
}

// Both sides get the full 3 points and 1 gold, not a share. The winner field still reads 0 in a
// tie, so the tie flag has to be looked at first.
TEST(ConquestAwardsTest, ATiePaysBothAndSpendsBothStrongest) {
  std::vector<ConquestAward> awards = Conquest::DecideAwards({1, 4}, {2, 4}, 1, kEarlyRound, 3, 1);
  ASSERT_EQ(awards.size(), 1u);
  EXPECT_TRUE(awards[0].tie);
  EXPECT_EQ(awards[0].winner, 0);
  EXPECT_EQ(awards[0].spent0, 1);
  EXPECT_EQ(awards[0].spent1, 1);
  EXPECT_EQ(awards[0].vp, 3);
  EXPECT_EQ(awards[0].gold, 1);
}

// Side 1 has no attackers and side 0 has four, so each chest has a winner and the payouts appear
// in chest order. The 6 points depend on numConquestChests being 1, not on how many chests are
// decided: the tie test decides one chest with that number at 3 and gets the table's 3.
TEST(ConquestAwardsTest, ChestValues) {
  struct Case {
    const Round& round;
    int numConquestChests;
    float multiplier;
    std::vector<int> vp;
  };
  const Case cases[] = {
      {kEarlyRound, 3, 1.5f, {4, 3, 1}},  // floor(4.5), floor(3), floor(1.5)
      {kFinalRound, 3, 1.5f, {7, 4, 1}},
      {kFinalRound, 3, 0.5f, {5, 3, 1}},  // a multiplier of 1 or less changes nothing
      {kEarlyRound, 1, 1, {6}},           // a single chest pays 6
      {kFinalRound, 4, 1, {5, 3, 1, 0}},  // a chest past the round's table pays nothing
  };
  for (const Case& c : cases) {
    std::vector<int> vp;
    int chests = static_cast<int>(c.vp.size());
    for (const ConquestAward& award :
         Conquest::DecideAwards({1, 2, 3, 4}, {}, chests, c.round, c.numConquestChests, c.multiplier))
      vp.push_back(award.vp);
    EXPECT_EQ(vp, c.vp) << c.numConquestChests << " chests at " << c.multiplier;
  }
  // The raised points of a single chest do not touch its gold, which still comes from the table.
  std::vector<ConquestAward> single = Conquest::DecideAwards({2}, {}, 1, kEarlyRound, 1, 1);
  EXPECT_EQ(single.front().gold, 1);
}

// ---- The CONQUER phase ----

class ConquestPhaseTest : public ::testing::Test {
 protected:
  ConquestPhaseTest() {
    SceneObject* panelObject = scene.canvas->gameObject().CreateChild("Chests");
    panel = panelObject->AddComponent<ConquestChests>();
    panelObject->AddComponent<AlphaGroup>();
    panel->chestsParent = panelObject->CreateChild("ChestRow");
    for (int i = 0; i < 3; ++i)
      chests.push_back(panel->chestsParent->CreateChild("Chest")->AddComponent<ConquestChest>());
    panel->player0Attackers = panelObject->CreateChild("TopRow");
    panel->player1Attackers = panelObject->CreateChild("BottomRow");
    panel->vsObject = panelObject->CreateChild("Vs");
    // The panel starts hidden, and the worked example expects it hidden again once the phase is
    // over.
    panelObject->SetActive(false);
    scene.engine->conquestChests = panelObject;
    // The name list is static and chests take names from it, so it is set up for each test; the
    // worked example counts how many are gone.
    ConquestChest::Init();
    scene.engine->currentRound = 0;
    scene.engine->round.Setup(RoundType::NONE);
    tutorial.flags[Tutorial::TutorialFlag::END_AFTER_CONQUESTS] = true;
    scene.tutorials->SetCurrentTutorial(&tutorial);
    // The witness has attack 0 and so does not count as an attacker. If it did, the worked example
    // would start at three against three and its first chest would go to the bottom player's 6.
    witness = scene.AddAbility(scene.Place(scene.bottom, 0, 0, 1), "witness", AbilityTrigger::CONQUER);
  }
  // The manager was given the address of a member of this fixture, so it is cleared before that
  // member is destroyed.
  ~ConquestPhaseTest() override { scene.tutorials->ClearTutorial(); }

  void Attackers(Player* player, const std::vector<int>& attacks) {
    for (int attack : attacks) scene.Place(player, attack, 0, 1);
  }

  void Conquer() {
    scene.engine->HandleConquests(AnimationManager::GetNewRootAction());
    scene.Settle();
  }

  // Returns the winners in the order their chests were announced. The witness belongs to the
  // bottom player but hears the top player's conquests too.
  std::vector<Player*> ConquerersHeard() const {
    std::vector<Player*> players;
    for (size_t i = 0; i < witness->triggers.size(); ++i)
      if (witness->triggers[i] == AbilityTrigger::CONQUER) players.push_back(witness->triggerers[i].triggeringPlayer.Get());
    return players;
  }

  CombatScene scene;
  Tutorial tutorial;
  ConquestChests* panel = nullptr;
  std::vector<ConquestChest*> chests;
  TestAbility* witness = nullptr;
};

// The cards are placed unsorted, so the phase has to find the strongest itself. The top player
// takes the first and third chests for 3 + 1 = 4 points and the first chest's gold; the bottom
// player takes the second for 2. Three chests use up three place names.
TEST_F(ConquestPhaseTest, TheWorkedExamplePaysAsItsChestsLand) {
  Attackers(scene.top, {5, 2, 3});
  Attackers(scene.bottom, {6, 4});
  Conquer();
  EXPECT_EQ(scene.top->vp->amount(), 4);
  EXPECT_EQ(scene.top->gold->amount(), 1);
  EXPECT_EQ(scene.bottom->vp->amount(), 2);
  EXPECT_EQ(scene.bottom->gold->amount(), 0);
  EXPECT_EQ(scene.engine->stats.GetStat(GameStats::STAT_CONQUEST_VP, scene.top), 4);
  EXPECT_EQ(ConquerersHeard(), (std::vector<Player*>{scene.top, scene.bottom, scene.top}));
  EXPECT_TRUE(scene.top->conquestAttackers.empty());
  EXPECT_TRUE(scene.bottom->conquestAttackers.empty());
  EXPECT_FALSE(panel->gameObject().activeSelf());
  EXPECT_EQ(ConquestChest::names.get().size(), ConquestChest::PLACE_NAMES.size() - 3);
}

// The number of chests is set before the phase runs, and the two chest objects that are not needed
// must end up inactive.
TEST_F(ConquestPhaseTest, ASingleChestPaysSixPointsAndOneGold) {
  scene.engine->numConquestChests = 1;
  Attackers(scene.top, {2});
  Conquer();
  EXPECT_EQ(scene.top->vp->amount(), 6);
  EXPECT_EQ(scene.top->gold->amount(), 1);
  EXPECT_EQ(ConquerersHeard(), (std::vector<Player*>{scene.top}));
  EXPECT_FALSE(chests[1]->gameObject().activeSelf());
  EXPECT_FALSE(chests[2]->gameObject().activeSelf());
}

// Payment and trigger are separate: both players are paid as for a win, yet no CONQUER fires
// because nobody won the chest alone.
TEST_F(ConquestPhaseTest, AFullTiePaysBothAndFiresNoConquer) {
  Attackers(scene.top, {4});
  Attackers(scene.bottom, {4});
  Conquer();
  for (Player* player : {scene.top, scene.bottom}) {
    EXPECT_EQ(player->vp->amount(), 3);
    EXPECT_EQ(player->gold->amount(), 1);
  }
  EXPECT_TRUE(ConquerersHeard().empty());
}

TEST_F(ConquestPhaseTest, KnockedOutCardsDoNotAttackAndAHiddenWarGoesStraightToTheEndOfTheTurn) {
  Attackers(scene.top, {3});
  scene.top->district->GetCards().back()->DiscardPreResolution(nullptr, false, "");
  // Replacing the whole map also drops END_AFTER_CONQUESTS, so the flow goes on past the chests,
  // skips the war and stops after scoring.
  tutorial.flags = {{Tutorial::TutorialFlag::HIDE_WAR, true}, {Tutorial::TutorialFlag::END_AFTER_SCORING, true}};
  Conquer();
  EXPECT_EQ(scene.engine->stats.GetStat(GameStats::STAT_CONQUEST_VP, scene.top), 0);
  EXPECT_TRUE(ConquerersHeard().empty());
  EXPECT_EQ(std::count(witness->triggers.begin(), witness->triggers.end(), AbilityTrigger::PRE_COMBAT), 0);
}

// The counterpart to the hidden war: without HIDE_WAR the same flow reaches combat once. The
// witness was added for CONQUER but records other triggers as well, so PRE_COMBAT can be counted
// on it.
TEST_F(ConquestPhaseTest, TheWarFollows) {
  tutorial.flags = {{Tutorial::TutorialFlag::END_AFTER_SCORING, true}};
  Conquer();
  EXPECT_EQ(std::count(witness->triggers.begin(), witness->triggers.end(), AbilityTrigger::PRE_COMBAT), 1);
}

}  // namespace
}  // namespace korvath
