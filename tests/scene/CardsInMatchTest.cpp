#include <gtest/gtest.h>

#include <functional>

#include "cards/District.h"
#include "cards/Stat.h"
#include "engine/DrawPool.h"
#include "platform/ui/Image.h"
#include "tests/scene/LocalMatchFixture.h"

using namespace korvath;
using namespace korvath::scenetest;

namespace {

// Cards and their widgets in a watched match on the real scene; the test makes the seats' moves.
class CardsInMatchTest : public LocalMatchFixture {
 protected:
  void Open(int seed) {
    Make(LocalMatchKind::Watch, seed);
    match->Start();
  }
  bool Ready() const { return !engine().inputBlocked(); }
  void StepUntilDrafting() {
    for (int frame = 0; frame < 400 && !(engine().state == StateEnum::STATE_PLACING && Ready()); ++frame) Step();
    ASSERT_EQ(engine().state, StateEnum::STATE_PLACING);
  }
  // Both seats pick until the war starts; beforeEachPick runs at every point where they may.
  void DraftUntilWar(const std::function<void()>& beforeEachPick = nullptr) {
    for (int frame = 0; frame < 20000 && engine().state != StateEnum::STATE_COMBAT; ++frame) {
      Step();
      if (!Ready() || engine().state != StateEnum::STATE_PLACING) continue;
      if (beforeEachPick) beforeEachPick();
      for (Player* side : engine().orderedPlayers())
        if (side->pendingCardSelection == Direction::NONE) side->BuyRandomCard();
    }
    ASSERT_EQ(engine().state, StateEnum::STATE_COMBAT);
  }
  Player& seat(int location) const { return *engine().GetPlayerByLocation(location); }
};

TEST_F(CardsInMatchTest, ADamageWidgetLeftOverAtTheEndOfTheWarStopsPulsing) {
  Open(2);
  // More damage than the seat below can absorb: it is done with values left, the current one
  // pulsing, and those go back to the pool unplaced.
  DraftUntilWar([this] {
    for (Card* card : seat(0).district->GetCards())
      if (card->GetCurrentAttack() < 30) card->AddStatChange(nullptr, StatType::ATTACK, StatChangeType::ADD, 30, false, nullptr);
  });
  for (int frame = 0; frame < 2000 && engine().state == StateEnum::STATE_COMBAT; ++frame) {
    Step();
    if (!Ready()) continue;
    for (int location : {0, 1})
      if (!seat(location).DoneWithCombat()) seat(location).SacrificeRandomCards();
  }
  ASSERT_NE(engine().state, StateEnum::STATE_COMBAT);
  for (int frame = 0; frame < 200; ++frame) Step();  // the damage flies and the round ends
  for (int location : {0, 1}) {
    const TweenPtr& pulse = seat(location).damagePulseTween;
    EXPECT_FALSE(pulse && pulse->IsActive()) << "location " << location;
  }
}

TEST_F(CardsInMatchTest, AMoveWithoutParentOrPositionIsAnErrorNotACrash) {
  Open(3);
  StepUntilDrafting();
  Card* card = seat(0).currentDrawPool->GetCards().front();
  SceneObject* before = card->gameObject().parent();
  card->MoveToNewParent(nullptr, nullptr, std::nullopt, false, false, nullptr, nullptr, 0);
  Step();
  EXPECT_EQ(card->gameObject().parent(), before);
  EXPECT_FALSE(LinesWith("needs a parent or a position").empty());
}

TEST_F(CardsInMatchTest, BothDevicesPriceACardAlike) {
  Open(4);
  StepUntilDrafting();
  engine().extraAttackerCost = 2;
  int attackers = 0;
  for (int location : {0, 1})  // the seat on top is this device's; the one below is not
    for (Card* card : seat(location).currentDrawPool->GetCards()) {
      if (card->GetCurrentAttack() <= 0) continue;
      ++attackers;
      EXPECT_EQ(card->goldCost(), card->_goldCost + 2) << card->cardID << " at location " << location;
    }
  EXPECT_GT(attackers, 0);

  // The round's discounted type costs no gold, extra cost or not.
  Card* card = seat(1).currentDrawPool->GetCards().front();
  engine().round.cardTypeWithDiscount = card->type;
  EXPECT_EQ(card->goldCost(), 0);
}

}  // namespace
