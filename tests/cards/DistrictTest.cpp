/*
 * Checks how a district positions its cards, takes in new ones, refuses them when full and picks
 * which become ruins. Each test gets a fresh board scene with three small card rows, deals cards
 * to the top pool and hands them to the top district. Placing runs through an animated action
 * tree, so a card joins the district only once the scene has settled. From then on its child index
 * is its slot, which decides its position and its combat direction.
 */
#include <gtest/gtest.h>

#include "engine/GameRandom.h"
#include "engine/SubtractiveRandom.h"
#include "tests/cards/BoardScene.h"

using namespace korvath;
using namespace korvath::testing;

namespace {

class DistrictTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The mob costs 9 gold, which the affordability checks rely on; waste and wall are given no
    // gold cost here.
    scene.LoadCards({CardRow("mob", "Infantry", "Early", 0, {{GameData::goldCostIndex, "9"}}),
                     CardRow("waste", "Waste", "Any"), CardRow("wall", "Fortified", "Late")});
  }

  District& district() { return *scene.top->district; }

  // Places a card from the top pool's top slot and lets the action tree finish.
  Card* Place(const std::string& id = "mob", bool fromDrawPool = true) {
    Card* card = scene.DealToPool(id, Direction::UP);
    // PlaceCard does not turn a card away for its price: the 9-gold mob goes in although the
    // player has no gold.
    district().PlaceCard(nullptr, card, fromDrawPool);
    scene.Settle();
    return card;
  }

  BoardScene scene;
};

// Neighbours are one cell plus one gap apart: 110 across and 160 down. Slots 0 to 3 fill the upper
// row from the left and 4 to 7 the lower one, so slot 5 sits at (-170 + 110, 70 - 160) = (-60,
// -90).
TEST_F(DistrictTest, BuildLayoutIsTwoRowsOfFourAroundTheOrigin) {
  // cell 100 x 140, spacing 10 x 20
  const Vec2 expected[] = {{-170, 70}, {-60, 70}, {50, 70}, {160, 70}, {-170, -90}, {-60, -90}, {50, -90}, {160, -90}};
  for (int slot = 0; slot < 8; ++slot) EXPECT_EQ(district().GetPosForSlot(slot), expected[slot]) << slot;
}

TEST_F(DistrictTest, CombatLayoutAndDirectionsNameTheRingOfEight) {
  struct Case {
    int slot;
    Direction direction;
    Vec2 position;
  };
  // The ring surrounds (160, -230) with the same steps of 110 and 160, so LEFT is (160 - 110,
  // -230). A slot outside 0 to 7 has no direction but still gets a position, the one of slot 7.
  const Case cases[] = {
      {0, Direction::UP, {160, -70}},          {1, Direction::DOWN, {160, -390}},
      {2, Direction::LEFT, {50, -230}},        {3, Direction::RIGHT, {270, -230}},
      {4, Direction::UPPER_LEFT, {50, -70}},   {5, Direction::UPPER_RIGHT, {270, -70}},
      {6, Direction::LOWER_LEFT, {50, -390}},  {7, Direction::LOWER_RIGHT, {270, -390}},
      {8, Direction::NONE, {270, -390}},       {-1, Direction::NONE, {270, -390}},
  };
  district().inCombatPos = true;
  for (const Case& c : cases) {
    EXPECT_EQ(District::DirectionForSlot(c.slot), c.direction) << c.slot;
    EXPECT_EQ(district().GetPosForSlot(c.slot), c.position) << c.slot;
    if (c.direction != Direction::NONE) {
      EXPECT_EQ(District::SlotForDirection(c.direction), c.slot);
    }
  }
  for (Direction none : {Direction::NONE, Direction::TAP, Direction::LONG_TAP, Direction::TRASH})
    EXPECT_EQ(District::SlotForDirection(none), -1);
}

TEST_F(DistrictTest, PlacingFliesTheCardIntoTheNextSlotThroughTheActionTree) {
  scene.engine->currentRound = 2;
  scene.engine->turnsTaken = 5;
  Card* first = Place();
  Card* card = scene.DealToPool("wall", Direction::UP);
  // Set beforehand so that the later check shows placing clears it.
  card->destroyIfDiscardedFromDrawPool = true;
  district().PlaceCard(nullptr, card, false);
  // The move is a chain of the action tree: the card flies under the canvas first.
  EXPECT_EQ(card->gameObject().parent(), &scene.canvas->gameObject());
  EXPECT_FALSE(card->placed());
  EXPECT_EQ(scene.animations->rootPendingActions().size(), 1u);
  scene.Settle();
  EXPECT_TRUE(scene.animations->rootPendingActions().empty());

  EXPECT_EQ(district().GetCards(), (std::vector<Card*>{first, card}));
  EXPECT_EQ(card->gameObject().GetSiblingIndex(), 1);
  EXPECT_EQ(card->gameObject().localPosition(), district().GetPosForSlot(1));
  EXPECT_EQ(card->gameObject().localScale, (Vec2{1, 1}));
  EXPECT_TRUE(card->placed());
  EXPECT_FALSE(card->destroyIfDiscardedFromDrawPool);
  EXPECT_EQ(card->roundsPlaced, std::vector<int>{2});
  EXPECT_EQ(first->turnBought, 5);
  EXPECT_EQ(card->turnBought, -1);  // not from a draw pool
  EXPECT_EQ(scene.audioDevice.Starts("build"), 2);
}

TEST_F(DistrictTest, SlotIsTheChildIndexAfterCardsLeave) {
  Card* a = Place();
  Card* b = Place();
  Card* c = Place();
  EXPECT_EQ(district().GetDirectionForCombatCard(c), Direction::LEFT);
  // Removing the first child moves the others down by one: c goes from slot 2 to slot 1, and its
  // combat direction from LEFT to DOWN with it.
  a->Release();
  EXPECT_EQ(district().GetCards(), (std::vector<Card*>{b, c}));
  EXPECT_EQ(district().GetCardForSlot(0), b);
  EXPECT_EQ(district().GetCardForSlot(1), c);
  EXPECT_EQ(district().GetCardForSlot(2), nullptr);
  EXPECT_EQ(district().GetCardForSlot(-1), nullptr);
  EXPECT_EQ(district().GetDirectionForCombatCard(c), Direction::DOWN);
  // A card that is not in the asked district has no direction there.
  EXPECT_EQ(scene.bottom->district->GetDirectionForCombatCard(c), Direction::NONE);
  // The next card takes the next free slot.
  Card* d = Place();
  EXPECT_EQ(d->gameObject().GetSiblingIndex(), 2);
  EXPECT_EQ(d->gameObject().localPosition(), district().GetPosForSlot(2));
}

TEST_F(DistrictTest, FullAtTheSlotCountAndPlacedCardsIgnoreTheirCost) {
  for (int maxCards : {8, 6}) {
    district().Restart();
    scene.engine->maxCardsPerDistrict = maxCards;
    for (int n = 0; n < maxCards; ++n) {
      EXPECT_FALSE(district().IsFull()) << maxCards << " " << n;
      Place();
    }
    EXPECT_TRUE(district().IsFull()) << maxCards;
    // The wall is used because no gold cost was set for it, so the refusal comes from the full
    // district.
    Card* extra = scene.DealToPool("wall", Direction::UP);
    EXPECT_FALSE(district().CanPlaceCard(extra));
    extra->Release();
  }
  district().Restart();
  EXPECT_TRUE(district().GetCards().empty());
  Card* expensive = scene.DealToPool("mob", Direction::UP);  // 9 gold, the player has none
  EXPECT_FALSE(district().CanPlaceCard(expensive));
  // Marking the card as placed is the only change between the two checks, so it alone lifts the
  // cost condition.
  expensive->SetPlaced(true);
  EXPECT_TRUE(district().CanPlaceCard(expensive));
}

TEST_F(DistrictTest, RuinsAreChosenOnlyAmongKnockedOutStandingCards) {
  GameRandom::SetSeed(7, true);
  Card* waste = Place("waste");
  Card* destroyed = Place();
  Card* standing = Place();
  Card* ruins = Place("wall");
  // Three cards are knocked out, yet none qualifies: one is waste, one is already destroyed and
  // one is already ruins.
  waste->discardedPreResolution = destroyed->discardedPreResolution = ruins->discardedPreResolution = true;
  destroyed->destroyed = true;
  ruins->type = Card::TYPE_RUINS;
  // A second generator with the same seed shows how many numbers were drawn: one draw too many or
  // too few puts the two sequences out of step.
  SubtractiveRandom mirror(7);
  district().TurnCardsToRuins(nullptr);  // no candidate: no draw
  EXPECT_EQ(GameRandom::Range(0, 1000, true), mirror.Range(0, 1000));
  standing->discardedPreResolution = true;
  district().TurnCardsToRuins(nullptr);  // one candidate: one draw
  // Choosing among one card still uses up a number. Skipping that draw as a shortcut would shift
  // all later results of the seeded sequence.
  mirror.Range(0, 1);
  EXPECT_EQ(GameRandom::Range(0, 1000, true), mirror.Range(0, 1000));
}

}  // namespace
