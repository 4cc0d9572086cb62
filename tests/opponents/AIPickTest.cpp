// The computer's draft pick on the real match scene, and its place in the set-up and the input road.
#include "engine/GameRandom.h"
#include "engine/NetworkPlayer.h"
#include "opponents/DistrictValueAIPlayer.h"
#include "tests/opponents/AIScene.h"

namespace korvath::aitest {
namespace {

class AIPickTest : public AIScene {};

TEST_F(AIPickTest, TheComputerSeatsUserIDIsItsWeightsName) {
  EXPECT_EQ(NetworkPlayer::remotePlayerUserID, "AI_BALANCED");
  EXPECT_EQ(ai().aiWeights.userID, "AI_BALANCED");
  EXPECT_EQ(ai().difficulty, AIPlayer::AI_HARD);
  EXPECT_EQ(ai().randomDelays, (std::array<int, 12>{2, 3, 3, 3, 4, 5, 5, 6, 7, 8, 12, 18}));
}

// The pick waits at least a frame; a second request replaces the first, so one pick goes out.
TEST_F(AIPickTest, APickWaitsAFrameAndTheLastRequestWins) {
  int before = InputsOf(me());
  SubtractiveRandom replayable = MatchContext::Current().replayRandom;
  ai().SelectGoodCard(true, false);
  ai().SelectGoodCard(true, false);
  EXPECT_EQ(InputsOf(me()), before);
  Step();
  EXPECT_EQ(InputsOf(me()), before + 1);
  Step(3);
  EXPECT_EQ(InputsOf(me()), before + 1);
  EXPECT_NE(me()->pendingCardSelection, Direction::NONE);
  // Only the cosmetic generators served the pick.
  EXPECT_EQ(replayable.Next(), SubtractiveRandom(MatchContext::Current().replayRandom).Next());
}

// The disguised game's wait: a table entry plus up to a second either way.
TEST_F(AIPickTest, AHumanLikeWaitLiesWithinASecondOfItsTableEntry) {
  for (int entry : {2, 18}) {
    ai().randomDelays.fill(entry);
    int before = InputsOf(me());
    me()->ResetSelection();
    ai().SelectGoodCard(true, true);
    double waited = 0;
    while (waited < 30 && InputsOf(me()) == before) {
      host.clock().Advance(0.25);
      host.runtime().Tick(0.25);
      waited += 0.25;
    }
    EXPECT_GE(waited, entry - 1) << entry;
    EXPECT_LE(waited, entry + 1.25) << entry;
    // The pick is handled before the next one is asked for; a choice taken back while it is
    // being handled is picked again at once.
    for (int i = 0; i < 100 && engine().inputBlocked(); ++i) Step();
  }
}

TEST_F(AIPickTest, TheBestScoredCardIsPickedAndScoresStayOnTheCards) {
  AIPlayer::CardList choices = me()->currentDrawPool->GetDraftableDrawnCards();
  ASSERT_FALSE(choices.empty());
  ai().SelectGoodCard(false, false);  // scores only
  Step();
  EXPECT_EQ(me()->pendingCardSelection, Direction::NONE);
  float best = -100;
  for (Card* card : choices) best = std::max(best, card->aiScore);
  ai().SelectGoodCard(true, false);
  Step();
  Card* picked = me()->currentDrawPool->GetCardByDirection(me()->pendingCardSelection);
  ASSERT_TRUE(picked);
  EXPECT_EQ(picked->aiScore, best);
}

TEST_F(AIPickTest, APoolOfOverriddenCardsStillGivesAPick) {
  for (Card* card : me()->currentDrawPool->GetDraftableDrawnCards()) card->cardID = "spy";
  ai().SelectGoodCard(true, false);
  Step();
  EXPECT_NE(me()->pendingCardSelection, Direction::NONE);
  for (Card* card : me()->currentDrawPool->GetDraftableDrawnCards()) EXPECT_EQ(card->aiScore, -1);
}

TEST_F(AIPickTest, AnEmptyPoolLogsAndSendsNothing) {
  for (Card* card : me()->currentDrawPool->GetDraftableDrawnCards()) card->undraftable = true;
  int before = InputsOf(me());
  ai().SelectGoodCard(true, false);
  Step();
  EXPECT_EQ(InputsOf(me()), before);
  EXPECT_FALSE(LinesWith("Choices length is less than 1").empty());
}

// The engine asks the computer after the other seat's pick, and the turn goes on.
TEST_F(AIPickTest, TheEngineAsksTheComputerAfterTheOtherSeatsPick) {
  int turns = engine().turnsTaken;
  them()->BuyRandomCard();
  for (int i = 0; i < 100 && engine().turnsTaken == turns; ++i) Step();
  EXPECT_EQ(engine().turnsTaken, turns + 1);
  EXPECT_EQ(InputsOf(me()), 1);
}

TEST_F(AIPickTest, ForfeitingStopsTheComputer) {
  engine().AIPlayerForfeit();
  Step(3);
  EXPECT_TRUE(me()->leftGame);
  EXPECT_TRUE(match->ended());
  int inputs = engine().replayLog.Count();
  ai().SelectGoodCard(true, false);
  Step(3);
  EXPECT_EQ(engine().replayLog.Count(), inputs);  // the match is over: nothing more is taken
}

// The value-based variant prices a card by what the opponent would be paid.
TEST_F(AIPickTest, TheValueBasedPlayerPricesTheTaxItWouldPay) {
  Card* card = Loose("pikemen");  // 1 gold and an Iron
  EXPECT_EQ(DistrictValueAIPlayer::GetCardCost(*me(), *them(), *card), 2);
  them()->resourcePool->AddResource("Iron");
  EXPECT_EQ(DistrictValueAIPlayer::GetCardCost(*me(), *them(), *card), 3);
  me()->alwaysPayBank = true;
  EXPECT_EQ(DistrictValueAIPlayer::GetCardCost(*me(), *them(), *card), 2);
  me()->alwaysPayBank = false;

  ClearDistrict(me());
  Card* placed = Place(me(), "phalanx");
  float team = DistrictValueAIPlayer::GetTeamScore({placed, card}, {});
  EXPECT_EQ(team, static_cast<float>(placed->totalValue - placed->abilityValue + card->totalValue - card->abilityValue));
  DistrictValueAIPlayer::CalculateCardScore(*card, *me(), *them());
  EXPECT_EQ(card->aiScore, team - 3);
  DistrictValueAIPlayer::AICardData data = DistrictValueAIPlayer::GetAICardData(*placed);
  EXPECT_EQ(data.attack, static_cast<float>(placed->GetCurrentAttack(false)));
  EXPECT_FLOAT_EQ(DistrictValueAIPlayer::GetCardValue(*placed, {2, 4, 2, 1}), 0.5f * 2 + 0.525f * 4 + 0.525f * 2 + 1);
}

// Attached instead of the AIPlayer, the variant picks through the same input road.
TEST_F(AIPickTest, TheValueBasedPlayerPicksThroughTheInputRoad) {
  me()->RemoveAI();
  Step();
  auto* variant = me()->gameObject().AddComponent<DistrictValueAIPlayer>();
  variant->SelectGoodCard(true, false);
  Step();
  EXPECT_NE(me()->pendingCardSelection, Direction::NONE);
}

}  // namespace
}  // namespace korvath::aitest
