/*
 * Plays out the city rules inside a live offline match, since the player calls under test need a
 * running engine, two sides and a clock. A test puts cards straight into a side's cityDiscards,
 * starts a Player call on a new root action and lets host.RunSeconds play it out before reading
 * districts, piles or positions. The two sides, the engine's round counter and its draw flag are
 * shared state, so a test that repeats a draw has to reset them itself.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "cards/Card.h"
#include "cards/District.h"
#include "engine/DrawPool.h"
#include "tests/scene/MatchSceneFixture.h"

using namespace korvath;
using namespace korvath::scenetest;

namespace {

// A one-device match waiting for its first picks; the tests give the sides cities of their own.
class CityTest : public MatchSceneFixture {
 protected:
  void SetUp() override {
    StartOfflineMatch();
    // Twenty seconds of host time carry the match to the placing state asserted next; the two
    // players are fetched after that.
    host.RunSeconds(20);
    ASSERT_EQ(engine->state, StateEnum::STATE_PLACING);
    me = engine->netPlayer0();
    them = engine->netPlayer1();
  }

  // A card of the side's city, placed in the given rounds.
  Card* CityCard(Player* owner, const std::string& id, std::vector<int> roundsPlaced = {0}) {
    // Builds by hand what buying and placing would leave behind: an owner, the rounds placed, a
    // parent under the offscreen holder and an entry in cityDiscards. The default {0} means placed
    // once, in round 0.
    Card* card = data->CreateCard(id);
    card->SetPlayer(owner);
    card->roundsPlaced = std::move(roundsPlaced);
    card->gameObject().SetParent(owner->offscreenCards.Get(), false);
    owner->cityDiscards.emplace_back(card);
    return card;
  }
  Card* Ruined(Player* owner) {
    Card* card = CityCard(owner, "phalanx");
    // The id stays phalanx, so ruins have to be counted by type, while waste can be counted by id.
    card->type = Card::TYPE_RUINS;
    return card;
  }

  static int CountOf(const std::vector<Card*>& cards, const std::string& id) {
    return static_cast<int>(std::count_if(cards.begin(), cards.end(), [&](Card* c) { return c->cardID == id; }));
  }

  // Runs the refill of the district from the city, as at a new round start, and returns what
  // went back.
  std::vector<Card*> DrawBack(Player* player) {
    // Cleared before each call, so that several draws within one test each start like a fresh
    // round.
    GameEngine::instance->_cityDrawsMade = false;
    player->DrawCityCards(AnimationManager::GetNewRootAction());
    host.RunSeconds(10);
    // This is the district's whole content, so it equals what went back only if the district was
    // empty before the draw.
    return player->district->GetCards();
  }

  Player* me = nullptr;
  Player* them = nullptr;
};

TEST_F(CityTest, NoCardGoesBackForAThirdRoundInARow) {
  // In round 2 the card with {0, 1} would stand for a third round running and is left out; {1} has
  // a run of one, and {0} already missed round 1. In round 1 all three qualify. The vectors are
  // compared whole, so the city's order has to be kept too.
  Card* boughtInRound0AndBack = CityCard(me, "theatre", {0, 1});
  Card* boughtInRound1 = CityCard(me, "theatre", {1});
  Card* boughtInRound0 = CityCard(me, "theatre", {0});
  engine->currentRound = 2;
  EXPECT_EQ(me->GetEligibleCityCardsForCurrentRound(), (std::vector<Card*>{boughtInRound1, boughtInRound0}));
  engine->currentRound = 1;
  EXPECT_EQ(me->GetEligibleCityCardsForCurrentRound(),
            (std::vector<Card*>{boughtInRound0AndBack, boughtInRound1, boughtInRound0}));
}

TEST_F(CityTest, UpToFourCardsGoBackAndLeaveTheCity) {
  for (int i = 0; i < 6; ++i) CityCard(me, "theatre");
  std::vector<Card*> back = DrawBack(me);
  EXPECT_EQ(back.size(), 4u);
  // Six cards less the four that went back leave two: a returned card must not stay listed in the
  // city as well.
  EXPECT_EQ(me->cityDiscards.size(), 2u);
  for (Card* card : back) {
    EXPECT_TRUE(card->placed());
    EXPECT_EQ(card->roundsPlaced.back(), engine->currentRound);
    EXPECT_EQ(card->turnBought, -1);  // not from a draw pool
  }
}

TEST_F(CityTest, FewerThanFourEligibleCardsAllGoBack) {
  // Three cards are fewer than the four places, so nothing is held back, not even the waste and
  // the ruin.
  CityCard(me, "theatre");
  CityCard(me, "waste");
  Ruined(me);
  EXPECT_EQ(DrawBack(me).size(), 3u);
  EXPECT_TRUE(me->cityDiscards.empty());
}

// A side brings back at most one waste card, and only when it holds more than the opponent.
TEST_F(CityTest, WasteAndRuinsGoBackOnlyAsFarAsTheSideHoldsMoreThanTheOpponent) {
  struct Case {
    const char* what;
    int normal, waste, ruins, opponentWaste, opponentRuins;
    // The number backed is exact, but the waste and ruins figures are bounds, because the draw may
    // pick among more candidates than it has places.
    int backed, maxWaste, maxRuins, minWaste;
  };
  // In the first row 2 waste against 1 lets one waste through, so five candidates compete for four
  // places and the waste may or may not come. In the last row two theatres and one waste make
  // three, fewer than four, so all five cards are used: four of them include at least 4 - 2 = 2
  // waste and at most 3.
  const Case cases[] = {
      {"two waste against one", 4, 2, 0, 1, 0, 4, 1, 0, 0},
      {"equal waste", 4, 1, 0, 1, 0, 4, 0, 0, 0},
      {"ruins against none", 4, 0, 3, 0, 0, 4, 0, 1, 0},
      {"too few pass the filter: the whole list", 2, 3, 0, 0, 0, 4, 3, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both sides are emptied, because the opponent's waste and ruins are half of the comparison
    // and leftovers would shift the limits of the next case.
    for (Player* player : {me, them}) {
      for (Card* card : player->district->GetCards()) card->Release();
      player->cityDiscards.clear();
    }
    for (int i = 0; i < c.normal; ++i) CityCard(me, "theatre");
    for (int i = 0; i < c.waste; ++i) CityCard(me, "waste");
    for (int i = 0; i < c.ruins; ++i) Ruined(me);
    for (int i = 0; i < c.opponentWaste; ++i) CityCard(them, "waste");
    for (int i = 0; i < c.opponentRuins; ++i) Ruined(them);
    std::vector<Card*> back = DrawBack(me);
    EXPECT_EQ(static_cast<int>(back.size()), c.backed);
    int waste = CountOf(back, "waste");
    int ruins = static_cast<int>(
        std::count_if(back.begin(), back.end(), [](Card* k) { return k->type == Card::TYPE_RUINS; }));
    EXPECT_LE(waste, c.maxWaste);
    EXPECT_GE(waste, c.minWaste);
    EXPECT_LE(ruins, c.maxRuins);
  }
}

TEST_F(CityTest, TheFinalRoundTurnsTheWholeCityIntoTheDrawPile) {
  std::vector<Card*> city;
  for (int i = 0; i < 16; ++i) city.push_back(CityCard(me, i % 2 ? "theatre" : "phalanx"));
  EXPECT_EQ(me->GetDeckCards(), city);  // before the final round the deck cards are the city

  // The pool has to hold cards now, or finding it empty later would prove nothing.
  ASSERT_FALSE(me->originalDrawPool->GetCards().empty());
  int deckBefore = static_cast<int>(scene.deck->fullDeck.size());
  me->PrepareCityForFinalTurn(AnimationManager::GetNewRootAction());
  host.RunSeconds(10);
  EXPECT_TRUE(me->cityDiscards.empty());
  std::vector<Card*> pile = me->GetDeckCards();
  EXPECT_EQ(pile.size(), 16u);
  // Pointers are compared, so the pile must hold the very same card objects, in whatever order.
  EXPECT_TRUE(std::is_permutation(pile.begin(), pile.end(), city.begin()));
  // The side's own pool gives its cards back to the draw deck, not to a city.
  EXPECT_TRUE(me->originalDrawPool->GetCards().empty());
  EXPECT_GT(static_cast<int>(scene.deck->fullDeck.size()), deckBefore);
}

TEST_F(CityTest, TheFinalRoundShowsTheCitySortedInTwoRowsWithWasteAndRuinsLast) {
  const char* ids[] = {"theatre", "phalanx", "knight", "archers", "arena", "iron", "stone"};
  // Seven ids over thirteen cards give repeats with different round counts: theatre comes at i = 0
  // with one entry and at i = 7 with two, so the count has to decide their order.
  for (int i = 0; i < 13; ++i) CityCard(me, ids[i % 7], std::vector<int>(1 + i % 2, 0));
  CityCard(me, "waste");
  // The ruin goes in between the two waste cards, so the order of insertion is not already the
  // expected one.
  Ruined(me);
  CityCard(me, "waste");
  engine->cityFull = true;
  me->DisplayAllCityCards(AnimationManager::GetNewRootAction(), true, true);
  host.RunSeconds(30);

  District& district = *me->district;
  float firstRow = district.gameObject().TransformPoint(district.GetPosForSlot(4)).y;
  float secondRow = district.gameObject().TransformPoint(district.GetPosForSlot(0)).y;
  std::vector<Card*> shown;
  for (const Ref<Card>& card : me->cityDiscards) shown.push_back(card.Get());
  // The first row at slot 4's height, the second at slot 0's; cards within a row from left to right.
  std::sort(shown.begin(), shown.end(), [&](Card* a, Card* b) {
    Vec2 pa = a->gameObject().position(), pb = b->gameObject().position();
    bool aFirst = std::abs(pa.y - firstRow) < 0.5f, bFirst = std::abs(pb.y - firstRow) < 0.5f;
    if (aFirst != bFirst) return aFirst;
    return pa.x < pb.x;
  });
  // Sixteen cards in two rows make eight per row, hence the change of height at index 8 and the
  // division by 8 in the spacing below.
  for (int i = 0; i < 16; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(shown[i]->gameObject().parent(), &me->gameObject());
    EXPECT_NEAR(shown[i]->gameObject().position().y, i < 8 ? firstRow : secondRow, 0.5f);
  }
  // Sorted by type, then id and the rounds placed; waste and ruins at the very end.
  auto key = [](Card* c) {
    // The z moves both special types behind the rest, and the type text after it puts ruins before
    // waste. The round count comes last and decides between cards of equal type and id.
    std::string type = c->type == Card::TYPE_RUINS || c->type == Card::TYPE_WASTE ? "z" + c->type : c->type;
    return type + "|" + c->cardID + std::to_string(c->roundsPlaced.size());
  };
  for (int i = 1; i < 16; ++i) EXPECT_LE(key(shown[i - 1]), key(shown[i])) << i;
  EXPECT_EQ(shown[13]->type, Card::TYPE_RUINS);
  EXPECT_EQ(shown[14]->cardID, "waste");
  EXPECT_EQ(shown[15]->cardID, "waste");
  // The rows are centred on the player: the spacing is 0.8 of its width over half the cards.
  float spacing = 0.8f * me->gameObject().size().x / 8;
  EXPECT_NEAR(shown[1]->gameObject().position().x - shown[0]->gameObject().position().x, spacing, 0.5f);
  EXPECT_NEAR(shown[0]->gameObject().position().x + shown[7]->gameObject().position().x,
              2 * me->gameObject().parent()->position().x, 0.5f);

  me->HideUnusedCityCards(AnimationManager::GetNewRootAction(), true, true);
  host.RunSeconds(30);
  // Hiding changes the parent but leaves the cards in cityDiscards.
  for (const Ref<Card>& card : me->cityDiscards) EXPECT_EQ(card->gameObject().parent(), me->offscreenCards.Get());
}

TEST_F(CityTest, KnockedOutCardsComeBackWithOneArmourLessAndTemporaryEffectsEnd) {
  Card* card = data->CreateCard("phalanx");
  card->SetPlayer(me);
  card->gameObject().SetParent(&me->district->gameObject(), false);
  int armour = card->durability;
  // With 1 armour the loss would leave 0, a case this test does not cover.
  ASSERT_GT(armour, 1);
  card->damage = 100;
  card->discardedPreResolution = true;
  me->UndiscardAllCards(AnimationManager::GetNewRootAction());
  host.RunSeconds(5);
  EXPECT_FALSE(card->discardedPreResolution);
  EXPECT_EQ(card->damage, 0);
  // The loss is one point however large the damage was: 100 damage is wiped to 0 and costs the
  // same single armour.
  EXPECT_EQ(card->durability, armour - 1);

  card->AddStatChange(nullptr, StatType::CULTURE, StatChangeType::ADD, 2, false, nullptr);
  // Read while the +2 is in force, so two less after the restore means the value from before the
  // change.
  int culture = card->GetCurrentCulture();
  me->RestoreAllCards(AnimationManager::GetNewRootAction());
  host.RunSeconds(5);
  EXPECT_EQ(card->GetCurrentCulture(), culture - 2);
}

}  // namespace
