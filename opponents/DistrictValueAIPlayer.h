#pragma once

#include <vector>

#include "opponents/AIPlayer.h"

namespace korvath {

// A simpler computer player that scores a pool card by the value its district would have with
// the card, less the card's price. It replaces only the draft pick and keeps the sacrifices.
// Player::AddAI always attaches an AIPlayer; nothing attaches this one.
class DistrictValueAIPlayer : public AIPlayer {
 public:
  struct AICardData {
    float culture = 0;
    float attack = 0;
    float durability = 0;
    float abilityValue = 0;
  };

  using AIPlayer::SelectGoodCard;
  Continuation SelectGoodCard(bool doSelect, float delay) override;

  static void CalculateCardScore(Card& choice, const Player& player, const Player& opponent);
  static float GetTeamScore(const CardList& districtCards, const CardList& oppDistrictCards);
  static float GetCardCost(const Player& player, const Player& opponent, const Card& card);
  static AICardData GetAICardData(const Card& card);
  static float GetCardValue(const Card& card, const AICardData& data);
  static void UpdateCardData(Card& card, const AICardData& data, const CardList& districtCards,
                             const CardList& oppDistrictCards);
  // Notes the card's resources and income over the turns left in its aiScoreDetails.
  static void GeneratesIncomeAndResources(Card& card, const AICardData& data, const CardList& districtCards,
                                          const CardList& oppDistrictCards);

 private:
  void MakeValuePick(bool doSelect);
};

}  // namespace korvath
