#include <gtest/gtest.h>

#include <functional>

#include "abilities/Ability.h"
#include "cards/District.h"
#include "cards/Stat.h"
#include "engine/DrawPool.h"
#include "engine/AnimationManager.h"
#include "engine/Round.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/scene/LocalMatchFixture.h"

using namespace korvath;
using namespace korvath::scenetest;

namespace {

// The source of a change; its own effect does not matter here (the card kinds come with the abilities).
class SourceAbility : public Ability {
 public:
  void Execute(PendingAction*, AbilityTrigger, const AbilityTriggerer&) override {}
};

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
  // The extra falls on the seat of network player 0 (a campaign level's human), wherever it sits.
  int attackers = 0;
  for (int location : {0, 1})
    for (Card* card : seat(location).currentDrawPool->GetCards()) {
      if (card->GetCurrentAttack() <= 0) continue;
      ++attackers;
      int extra = &seat(location) == engine().netPlayer0() ? 2 : 0;
      EXPECT_EQ(card->goldCost(), card->_goldCost + extra) << card->cardID << " at location " << location;
    }
  EXPECT_GT(attackers, 0);

  // The round's discounted type costs no gold, extra cost or not.
  Card* card = seat(1).currentDrawPool->GetCards().front();
  engine().round.cardTypeWithDiscount = card->type;
  EXPECT_EQ(card->goldCost(), 0);
}

TEST_F(CardsInMatchTest, APoolCardsLoweredCostTellsWhatItWas) {
  Open(5);
  StepUntilDrafting();
  Card* card = seat(0).currentDrawPool->GetCards().front();
  Stat& cost = *card->costStat;
  cost.Set(nullptr, card->fullBaseCost() + 2);  // what a discount or a surcharge shows
  EXPECT_NE(cost.TooltipText().find("Gold (originally " + std::to_string(card->fullBaseCost()) + ")"),
            std::string::npos)
      << cost.TooltipText();
  cost.Set(nullptr, card->fullBaseCost());
  EXPECT_EQ(cost.TooltipText().find("originally"), std::string::npos) << cost.TooltipText();
}

TEST_F(CardsInMatchTest, AStatChangeKeepsItsSourceForTheTooltips) {
  Open(6);
  StepUntilDrafting();
  std::vector<Card*> pool = seat(0).currentDrawPool->GetCards();
  Card& giver = *pool[0];
  Card& target = *pool[1];
  Ability* ability = giver.gameObject().AddComponent<SourceAbility>();
  target.AddStatChange(nullptr, StatType::CULTURE, StatChangeType::ADD, 2, false, ability);
  ASSERT_FALSE(target.cultureChanges.empty());
  EXPECT_EQ(target.cultureChanges.back().source.Get(), ability);
  EXPECT_EQ(target.cultureChanges.back().sourceName, giver.cardName);

  target.AddStatChange(nullptr, StatType::DURABILITY, StatChangeType::SET, 2, false, ability);  // refused
  EXPECT_FALSE(LinesWith("bad arguments to AddStatChange from " + giver.cardID).empty());
}

TEST_F(CardsInMatchTest, TheBuildMessageShowsTheRoundsDescriptions) {
  Open(7);
  StepUntilDrafting();
  Text* description = engine().statusText->gameObject().parent()->CreateChild("description")->AddComponent<Text>();
  engine().descriptionText = description;
  engine().round.Setup(RoundType::LAST_ROUND);
  engine().ShowBuildMessage(AnimationManager::GetNewRootAction());
  EXPECT_EQ(engine().statusText->text, "Final Round!  Repurchase 8 cards from previous rounds.");
  EXPECT_EQ(description->text, "Final Round!");
}

}  // namespace
