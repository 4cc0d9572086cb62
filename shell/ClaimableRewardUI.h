#pragma once

#include <string>

#include "metagame/IClaimableReward.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace korvath {

class Card;
class RivalCard;
class SceneObject;
class Stat;

// The reward of a quest or campaign level: coins, one or two cards of a rival, or a card. Shows
// what a claim pays and, once the claim was recorded, has the backend grant it; the celebration
// plays only for a grant the backend booked.
class ClaimableRewardUI : public Component, public IClaimableReward {
 public:
  Ref<SceneObject> rewardParent;
  std::string rivalCardTemplate = "RivalCard";
  std::string celebrationTemplate;  // a particle effect
  Ref<Stat> gold;
  Ref<RivalCard> rivalCard1;
  Ref<RivalCard> rivalCard2;
  Ref<Card> card;  // from the card pool

  bool _grantCoins = false;
  bool _grantRivalCards = false;
  bool _grantCard = false;
  std::string _rewardID;
  int _amount = 0;

  void Reset() override;
  void ShowCoinReward(int amount) override;
  void ShowRivalCardReward(const std::string& rivalID, int amount) override;
  void ShowCardReward(const std::string& cardID);
  void GrantCurrentReward(Ref<Dialog> currentSavingDialog, const std::string& coinMetricSC,
                          const std::string& coinMetricSSC, const std::string& rivalCardMetricCat,
                          const std::string& rivalCardScienceMetricSC, const std::string& cardMetricCat,
                          const std::string& cardScienceMetricSC, std::function<void()> onComplete) override;
  void PlayCelebrationEffects();

 private:
  void GrantRivalCards(Ref<Dialog> saving, const std::string& metricCat, const std::string& scienceMetricSC,
                       std::function<void()> onComplete);
  void GrantCard(Ref<Dialog> saving, const std::string& metricCat, const std::string& scienceMetricSC,
                 std::function<void()> onComplete);
  void ReleaseCard();
};

}  // namespace korvath
