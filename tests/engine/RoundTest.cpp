/*
 * Tests how a round is set up and started: its number, its kind, its score tables, and the
 * sequence that clears the old round and opens drafting. The first tests call the setup directly
 * and read the results. The others start a round on a running match and advance frames until
 * drafting is open and no root action is pending. Status texts and flags along the way pass
 * quickly, so they are watched for while frames run, and the order of the waits is part of what is
 * checked.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "cards/ResourcePool.h"
#include "cards/Stat.h"
#include "engine/Round.h"
#include "platform/ui/Image.h"
#include "presentation/FloatingText.h"
#include "scripted/Tutorial.h"
#include "tests/engine/DraftingFixture.h"

using namespace korvath;
using namespace korvath::scenetest;

namespace {

using Flag = Tutorial::TutorialFlag;

// Adds the direct call of StartRound and the waits that go with it, so that a test can begin a
// round without playing the one before to its end.
class RoundTest : public DraftingFixture {
 protected:
  // The tutorial manager is shared between tests, so a tutorial left set here would steer the next
  // one.
  ~RoundTest() override { TutorialManager::instance->ClearTutorial(); }

  // The round start on a match that is waiting for its first picks.
  void StartRoundNow(bool initialStart, bool noPause) {
    engine->StartRound(AnimationManager::GetNewRootAction(), initialStart, noPause);
  }

  // Being ready to draft is not enough: root actions may still be running, and a test that went on
  // then would read values about to change.
  bool RoundStarted() const { return ReadyToDraft() && AnimationManager::instance->rootPendingActions().empty(); }

  // The "Income!" texts shown while frames run until the round start is over.
  int IncomeTextsUntilStarted() {
    // Keyed by object, so a text that stays up for many frames counts once.
    std::set<FloatingText*> shown;
    RunUntil(
        [&] {
          for (FloatingText* text : scene.iconLayer->GetComponentsInChildren<FloatingText>(false))
            if (text->text->text == "Income!") shown.insert(text);
          return RoundStarted();
        },
        60);
    return static_cast<int>(shown.size());
  }

  int Gold(Player* player) const { return player->gold->amount(); }
  std::string Status() const { return engine->statusText->text; }
};

// Round numbers run from 0 to 3; the numbers just outside, -1 and 4, give empty tables. The kind
// of round makes no difference to them.
TEST_F(RoundTest, TheConquestTablesFollowTheRoundNumber) {
  const struct {
    int currentRound;
    std::vector<int> vp, gold;
  } cases[] = {
      {-1, {}, {}}, {0, {3, 2, 1}, {1, 0, 0}}, {2, {3, 2, 1}, {1, 0, 0}}, {3, {5, 3, 1}, {1, 0, 0}}, {4, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.currentRound);
    // Set before Setup, which is given the kind alone and takes the number from the engine.
    engine->currentRound = c.currentRound;
    for (RoundType type : {RoundType::NONE, RoundType::LAST_ROUND}) {
      Round round;
      round.Setup(type);
      EXPECT_EQ(round.vpPerConquest, c.vp);
      EXPECT_EQ(round.goldPerConquest, c.gold);
      // Runs one step past both ends of a three-entry table: a chest outside it is worth 0. In
      // round 3, chests 0 to 2 give 5, 3 and 1 points, and chests -1 and 3 give none.
      for (int chest = -1; chest <= 3; ++chest) {
        bool inTable = chest >= 0 && chest < static_cast<int>(c.vp.size());
        EXPECT_EQ(round.VPForConquest(chest), inTable ? c.vp[chest] : 0);
        EXPECT_EQ(round.GoldForConquest(chest), inTable ? c.gold[chest] : 0);
      }
    }
  }
}

// A round takes its rates from the engine during Setup, so they are set first. The rate for gold
// is the exception: a normal round has 0 there whatever the engine holds.
TEST_F(RoundTest, TheFinalRoundScoresLeftoverGoldAndSaysSo) {
  engine->vpPerCul = 2;
  engine->vpPerMil = 0.25f;
  engine->vpPerGold = 0.75f;
  Round normal, last;
  normal.Setup(RoundType::NONE);
  last.Setup(RoundType::LAST_ROUND);
  for (const Round* round : {&normal, &last}) {
    EXPECT_EQ(round->vpPerCul, 2);
    EXPECT_EQ(round->vpPerMil, 0.25f);
    EXPECT_TRUE(round->cardTypeWithDiscount.empty());
  }
  EXPECT_EQ(normal.vpPerGold, 0);
  EXPECT_EQ(normal.description, "");
  EXPECT_EQ(normal.shortDescription, "Normal Round");
  EXPECT_EQ(last.vpPerGold, 0.75f);
  EXPECT_EQ(last.description, "Final Round!  Repurchase 8 cards from previous rounds.");
  EXPECT_EQ(last.shortDescription, "Final Round!");
}

// An initial start sets the number to 0, any other adds one, here from 2 to 3. The final kind
// needs a full city and enough turns, and does not depend on the number: the last case is round 0
// and still final.
TEST_F(RoundTest, SetupRoundCountsTheRoundAndPicksItsKind) {
  const struct {
    bool initialStart;
    int turnsTaken;
    bool cityFull;
    int roundAfter;
    bool last;
  } cases[] = {
      {true, 0, false, 0, false}, {false, 8, false, 3, false},
      {false, 16, true, 3, true}, {false, 7, true, 3, false},  // fewer turns than a district holds: not the final kind
      {true, 16, true, 0, true},
  };
  for (const auto& c : cases) {
    // Put back for each case, because SetupRound changes it.
    engine->currentRound = 2;
    engine->turnsTaken = c.turnsTaken;
    engine->cityFull = c.cityFull;
    engine->SetupRound(c.initialStart);
    EXPECT_EQ(engine->currentRound, c.roundAfter);
    EXPECT_EQ(engine->round.shortDescription, c.last ? "Final Round!" : "Normal Round") << c.turnsTaken;
  }
}

TEST_F(RoundTest, TheCityIsFullOnceTheTurnsAreTaken) {
  StartMatch();
  // 15 is the last count that leaves the city open, 16 the first that fills it.
  for (int turns : {15, 16}) {
    engine->turnsTaken = turns;
    StartRoundNow(true, true);
    ASSERT_TRUE(RunUntil([this] { return RoundStarted(); }, 30));
    EXPECT_EQ(engine->cityFull, turns == 16) << turns;
  }
}

TEST_F(RoundTest, TheFirstRoundOpensWithPausesAndThePortraitsUnlessNoPauseIsAsked) {
  Image* mask = engine->drawAreaBG.Get();
  top()->rivalID = "ziana";
  bottom()->rivalID = "nairi";
  StartOfflineMatch();  // the match's own start: pauses first
  EXPECT_NE(Status(), "Round 1");
  ASSERT_TRUE(RunUntil([this] { return RoundStarted(); }, 30));
  EXPECT_FALSE(mask->gameObject().activeSelf());
  EXPECT_EQ(engine->currentRound, 0);
  EXPECT_EQ(phases->currentPhase, PhaseDisplay::BUILD);
  for (Player* player : {top(), bottom()}) EXPECT_FALSE(player->rivalFaceLargeParent->activeSelf());

  // A restart without pauses shows the round at once, keeps the mask and pays no income.
  Send(top(), FirstDraftable(top()));
  // The first start has hidden the mask, so it is put up again by hand; otherwise the check that
  // the restart leaves it alone would prove nothing.
  engine->ShowOrHideDrawAreaMask(true, true);
  int gold = Gold(top());
  StartRoundNow(true, true);
  host.RunFrame();
  EXPECT_EQ(Status(), "Round 1");
  EXPECT_EQ(IncomeTextsUntilStarted(), 0);
  EXPECT_TRUE(mask->gameObject().activeSelf());
  EXPECT_EQ(Gold(top()), gold);
  EXPECT_TRUE(top()->IsSelectionReady());  // the first round keeps the choice
}

TEST_F(RoundTest, ALaterRoundPaysIncomeAndClearsTheChoices) {
  StartMatch();
  // With no income for one side, a single text is expected, and that side's gold must stay as it
  // is.
  bottom()->resourcePool->GetIncomeStat()->Set(nullptr, 0);
  // A choice is made beforehand so that there is something for the round start to clear.
  Send(top(), FirstDraftable(top()));
  int topGold = Gold(top()), bottomGold = Gold(bottom());

  StartRoundNow(false, true);
  // Counting begins only once this flag is up, so the income has to come after it.
  ASSERT_TRUE(RunUntil([this] { return engine->afterEndPhase; }, 30));
  EXPECT_EQ(IncomeTextsUntilStarted(), 1);  // nothing shows for an income of 0

  EXPECT_FALSE(engine->afterEndPhase);
  EXPECT_EQ(engine->currentRound, 1);
  EXPECT_EQ(Gold(top()), topGold + engine->goldIncome);
  EXPECT_EQ(Gold(bottom()), bottomGold);
  EXPECT_EQ(top()->pendingCardSelection, Direction::NONE);
  EXPECT_EQ(engine->state, StateEnum::STATE_PLACING);
  EXPECT_EQ(phases->currentPhase, PhaseDisplay::BUILD);
}

TEST_F(RoundTest, ALaterRoundEmptiesTheDistrictIntoTheCityAndBringsCardsBack) {
  StartMatch();
  PlayTurn();
  ASSERT_TRUE(RunUntil([this] { return ReadyToDraft(); }, 30));
  PlayTurn();
  ASSERT_TRUE(RunUntil([this] { return ReadyToDraft(); }, 30));
  // Noted before the start, to compare the same card objects afterwards.
  std::vector<Card*> built = top()->district->GetCards();
  // Both rules are switched on to show that they last no longer than the round.
  top()->alwaysPayBank = top()->noRuins = true;

  StartRoundNow(false, true);
  EXPECT_TRUE(RunUntil([this] { return Status() == "Round 2"; }, 30));
  ASSERT_TRUE(RunUntil([this] { return RoundStarted(); }, 60));

  std::vector<Card*> back = top()->district->GetCards();
  // The order of return does not matter, so both lists are sorted by address before they are
  // compared.
  std::sort(back.begin(), back.end());
  std::sort(built.begin(), built.end());
  EXPECT_EQ(back, built);  // up to 4 city cards return, at no cost
  EXPECT_TRUE(top()->cityDiscards.empty());
  EXPECT_FALSE(top()->alwaysPayBank || top()->noRuins);
}

TEST_F(RoundTest, TheFinalRoundTurnsTheCityIntoTheDrawPile) {
  StartMatch();
  PlayTurn();
  ASSERT_TRUE(RunUntil([this] { return ReadyToDraft(); }, 30));
  PlayTurn();
  ASSERT_TRUE(RunUntil([this] { return ReadyToDraft(); }, 30));
  std::vector<Card*> city = top()->district->GetCards();
  // Only two turns were played; setting the count to the total makes the next start treat the city
  // as full.
  engine->turnsTaken = engine->totalTurns;

  StartRoundNow(false, true);
  // The two messages are awaited one after the other, which fixes their order as well.
  EXPECT_TRUE(RunUntil([this] { return Status() == "Final Round: These are the 16 cards of your city"; }, 30));
  EXPECT_TRUE(RunUntil([this] { return Status() == "Choose which 8 to re-purchase for the final round"; }, 30));
  ASSERT_TRUE(RunUntil([this] { return RoundStarted(); }, 60));

  EXPECT_TRUE(engine->cityFull);
  EXPECT_EQ(engine->round.shortDescription, "Final Round!");
  // Unlike a normal later round, the final one brings no city cards back into the district.
  EXPECT_TRUE(top()->district->GetCards().empty());
  std::vector<Card*> dealt = top()->currentDrawPool->GetCards();  // up to 3, from the own city only
  std::sort(dealt.begin(), dealt.end());
  std::sort(city.begin(), city.end());
  EXPECT_EQ(dealt, city);

  // A final-round turn keeps the pools where they are and puts the leftovers back into the city.
  DrawPool* own = top()->currentDrawPool.Get();
  PlayTurn();
  ASSERT_TRUE(RunUntil([this] { return RoundStarted(); }, 60));
  EXPECT_EQ(top()->currentDrawPool.Get(), own);
  // Of the two city cards one is now built, which leaves one to be dealt again.
  EXPECT_EQ(DistrictSize(top()), 1u);
  std::vector<Card*> rest = top()->currentDrawPool->GetCards();  // the leftover, dealt again
  ASSERT_EQ(rest.size(), 1u);
  EXPECT_NE(std::find(city.begin(), city.end(), rest[0]), city.end());
}

TEST_F(RoundTest, TutorialFlagsCanEndALaterRoundStartEarly) {
  StartMatch();
  for (Flag flag : {Flag::END_AFTER_RESTORATION, Flag::END_AFTER_REFILL_DISTRICT}) {
    SCOPED_TRACE(static_cast<int>(flag));
    Tutorial tutorial;
    // Each pass sets a single flag, since the two end the start at different points.
    tutorial.flags = {{flag, true}};
    TutorialManager::instance->SetCurrentTutorial(&tutorial);
    int gold = Gold(top());
    bool sawAfterEndPhase = false;
    StartRoundNow(false, true);
    // Clearing right after the call also keeps the manager from holding a pointer to a local
    // object that ends with this pass.
    TutorialManager::instance->ClearTutorial();  // read at the call: later changes do not count
    RunUntil(
        [&] {
          sawAfterEndPhase = sawAfterEndPhase || engine->afterEndPhase;
          return AnimationManager::instance->rootPendingActions().empty();
        },
        30);
    EXPECT_TRUE(engine->inputShouldBeQueued());  // the tutorial script goes on from here
    EXPECT_EQ(Gold(top()), gold);                // no income
    // Ending after the restoration stops before this flag is raised, ending after the refill stops
    // behind it.
    EXPECT_EQ(sawAfterEndPhase, flag == Flag::END_AFTER_REFILL_DISTRICT);
    // The early end leaves the flag raised or the input queued; both are put back so that the next
    // pass starts clean.
    engine->afterEndPhase = false;
    engine->AcceptInput();
  }
}

}  // namespace
