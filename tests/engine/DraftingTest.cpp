/*
 * Plays the drafting phase of an offline match with both seats under the test's control. A choice
 * goes in as a swipe, is held as the player's pending selection, and the turn resolves once both
 * sides have one. StartMatch has to come first wherever a test needs dealt cards. The turn counter
 * moves before the table is ready again, so tests wait for ReadyToDraft before they look at pools
 * or choose again.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/GameRandom.h"
#include "engine/SubtractiveRandom.h"
#include "tests/engine/DraftingFixture.h"

using namespace korvath;
using namespace korvath::scenetest;

namespace {

using D = Direction;

class DraftingTest : public DraftingFixture {};

// The rule reads just the turn counter and cityFull, so the fields are set directly and no match
// is started. Turn 17 is odd and still deals, because cityFull overrides the even-turn rule.
TEST_F(DraftingTest, NewCardsAreDealtOnEvenTurnsAndEveryTurnOfTheFinalRound) {
  const struct {
    int turnsTaken;
    bool cityFull, drafting;
  } cases[] = {{0, false, true},  {1, false, false}, {6, false, true},
               {7, false, false}, {16, true, true},  {17, true, true}};
  for (const auto& c : cases) {
    engine->turnsTaken = c.turnsTaken;
    engine->cityFull = c.cityFull;
    EXPECT_EQ(engine->IsDraftingTurn(), c.drafting) << c.turnsTaken;
  }
}

// The three refusals share one match, and each must leave the player free to choose again. A limit
// of 0 makes the still empty district count as full.
TEST_F(DraftingTest, AChoiceIsRefusedForAFullDistrictAnEmptySlotOrAnUndraftableCard) {
  StartMatch();
  Card* up = top()->currentDrawPool->GetCardByDirection(D::UP);
  const struct {
    const char* why;
    D direction;
    bool undraftable;
    int maxCards;
  } refusals[] = {
      {"no slot", D::LOWER_LEFT, false, 8}, {"undraftable", D::UP, true, 8}, {"full district", D::UP, false, 0}};
  for (const auto& c : refusals) {
    SCOPED_TRACE(c.why);
    up->undraftable = c.undraftable;
    engine->maxCardsPerDistrict = c.maxCards;
    Send(top(), c.direction);
    EXPECT_EQ(top()->pendingCardSelection, D::NONE);
    EXPECT_FALSE(top()->selectionReady);
    EXPECT_FALSE(engine->inputShouldBeQueued());
  }
  // Both settings are put back, since either one would have the next choice refused as well.
  up->undraftable = false;
  engine->maxCardsPerDistrict = 8;

  // An accepted choice is confirmed; the turn waits for the other side with input accepted.
  Send(top(), D::UP);
  EXPECT_EQ(top()->pendingCardSelection, D::UP);
  EXPECT_TRUE(top()->IsSelectionReady());
  EXPECT_FALSE(top()->HasMovesToMake());
  EXPECT_FALSE(engine->inputShouldBeQueued());
  EXPECT_EQ(engine->turnsTaken, 0);
  EXPECT_EQ(engine->timeText->text, "");  // an untimed match shows no waiting text

  Send(top(), D::RIGHT);  // one choice per turn
  EXPECT_EQ(top()->pendingCardSelection, D::UP);
  Send(top(), D::LONG_TAP);  // takes the choice back
  EXPECT_EQ(top()->pendingCardSelection, D::NONE);
  EXPECT_FALSE(top()->selectionReady);

  Send(top(), D::UP);
  // The pending direction is still UP here, but readiness also depends on a card being in that
  // slot, so moving the card away withdraws it.
  up->gameObject().SetParent(top()->offscreenCards.Get(), false);  // the chosen card leaves its slot
  EXPECT_FALSE(top()->IsSelectionReady());
}

TEST_F(DraftingTest, ATimedMatchSaysItWaitsForTheOpponent) {
  // Set before the match starts, so that the first turn already runs with the timer.
  menu->isFakeMPGame = true;  // the disguised computer game runs a turn timer
  StartMatch();
  Send(top(), FirstDraftable(top()));
  EXPECT_EQ(engine->timeText->text, "Waiting for opponent");
  Send(bottom(), FirstDraftable(bottom()));
  EXPECT_NE(engine->timeText->text, "Waiting for opponent");
}

TEST_F(DraftingTest, PoolsPassAfterAnEvenTurnAndAreEmptiedAfterAnOddOne) {
  StartMatch();
  // Remembered through originalDrawPool before any turn, because currentDrawPool is what changes
  // hands.
  DrawPool* topPool = top()->originalDrawPool.Get();
  DrawPool* bottomPool = bottom()->originalDrawPool.Get();

  PlayTurn();
  ASSERT_TRUE(RunUntil([this] { return ReadyToDraft(); }, 30));
  EXPECT_EQ(engine->turnsTaken, 1);
  EXPECT_EQ(top()->currentDrawPool.Get(), bottomPool);
  EXPECT_EQ(bottom()->currentDrawPool.Get(), topPool);
  for (Player* player : {top(), bottom()}) {
    EXPECT_EQ(player->currentDrawPool->GetCards().size(), 3u);  // what the other side left
    EXPECT_EQ(DistrictSize(player), 1u);
  }

  // This turn takes each passed pool from 3 cards to 2. Those leftovers are cleared and four new
  // cards dealt, so a count of 4 cannot come from cards that stayed.
  PlayTurn();
  ASSERT_TRUE(RunUntil([this] { return ReadyToDraft(); }, 30));
  EXPECT_EQ(engine->turnsTaken, 2);
  EXPECT_EQ(top()->currentDrawPool.Get(), topPool);
  for (Player* player : {top(), bottom()}) {
    EXPECT_EQ(player->currentDrawPool->GetCards().size(), 4u);  // leftovers gone, a new deal
    EXPECT_EQ(DistrictSize(player), 2u);
    EXPECT_EQ(player->pendingCardSelection, D::NONE);
  }
}

// Works out the expected order with a separate generator on the same seed, then checks that
// purchases follow it one after the other.
TEST_F(DraftingTest, TheResolutionOrderIsTheSeedsShuffleOfTheSides) {
  StartMatch();
  std::set<Player*> firstBuyers;
  for (int32_t seed : {11, 12, 13, 14}) {
    SCOPED_TRACE(seed);
    ASSERT_TRUE(RunUntil([this] { return ReadyToDraft(); }, 30));
    // The choices are written straight into the players, because sending the second one would
    // start the resolution before the seed is set.
    for (Player* player : {top(), bottom()}) {
      player->pendingCardSelection = FirstDraftable(player);
      player->selectionReady = true;
    }
    PlayerList expected = engine->orderedPlayers();
    SubtractiveRandom draw(seed);
    // Repeats the shuffle draw for draw. The first draw picks 0 or 1 and decides the order; the
    // second can only give 1 and swaps that entry with itself.
    for (int i = 0; i < 2; ++i) std::swap(expected[i], expected[draw.Range(i, 2)]);
    size_t bought0 = expected[0]->purchasedCards.size(), bought1 = expected[1]->purchasedCards.size();
    int turn = engine->turnsTaken;

    // Seeded immediately before the resolution, so the shuffle gets the first numbers of the
    // sequence.
    GameRandom::SetSeed(seed, true);
    engine->HandlePlayerSelection();

    ASSERT_TRUE(RunUntil([&] { return expected[0]->purchasedCards.size() > bought0; }, 10));
    EXPECT_EQ(expected[1]->purchasedCards.size(), bought1);  // still waiting for its purchase
    ASSERT_TRUE(RunUntil([&] { return engine->turnsTaken == turn + 1; }, 30));
    EXPECT_EQ(expected[1]->purchasedCards.size(), bought1 + 1);
    firstBuyers.insert(expected[0]);
  }
  EXPECT_EQ(firstBuyers.size(), 2u);  // these seeds let each side go first
}

// Each turn adds one card to a district, so eight turns fill it. The counter then stands at 8, an
// even turn that would normally deal, and the empty pools show that the end of the phase comes
// first.
TEST_F(DraftingTest, BuildEndsWithTheTurnThatFillsNetPlayerZerosDistrict) {
  StartMatch();
  Player* first = engine->netPlayer0();
  for (int turn = 0; turn < 8; ++turn) {
    ASSERT_TRUE(RunUntil([this] { return ReadyToDraft(); }, 30)) << turn;
    EXPECT_EQ(DistrictSize(first), static_cast<size_t>(turn));
    PlayTurn();
  }
  ASSERT_TRUE(RunUntil([this] { return phases->currentPhase == PhaseDisplay::CONQUER; }, 30));
  EXPECT_EQ(engine->turnsTaken, 8);
  for (Player* player : {top(), bottom()}) {
    EXPECT_EQ(DistrictSize(player), 8u);
    EXPECT_TRUE(player->currentDrawPool->GetCards().empty());  // no refill after the last turn
  }
}

// The pick made for a player takes the same input road as a swipe, so it appears in the replay
// log. With UP barred, the logged direction has to be another slot and match the pending
// selection.
TEST_F(DraftingTest, TheTimeOutPickSendsOneDraftableCardOfThePool) {
  StartMatch();
  Card* barred = top()->currentDrawPool->GetCardByDirection(D::UP);
  barred->undraftable = true;
  int inputs = engine->replayLog.Count();

  top()->BuyRandomCard();
  host.RunSeconds(1);

  // Stops the test if nothing was logged, since the next line reads the last entry.
  ASSERT_EQ(engine->replayLog.Count(), inputs + 1);
  const RemoteCallData& sent = engine->replayLog.log.back().d;
  EXPECT_EQ(sent.t, RemoteCallType::TYPE_SWIPE);
  EXPECT_EQ(sent.iv, 0);
  EXPECT_NE(sent.d, D::UP);
  EXPECT_EQ(top()->pendingCardSelection, sent.d);
  EXPECT_TRUE(top()->selectionReady);

  // A pool without a draftable card sends nothing.
  for (Card* card : bottom()->currentDrawPool->GetCards()) card->undraftable = true;
  bottom()->BuyRandomCard();
  host.RunSeconds(1);
  EXPECT_EQ(engine->replayLog.Count(), inputs + 1);
}

}  // namespace
