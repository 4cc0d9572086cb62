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
// plays only for a grant the backend booked, and pops what it booked.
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
  void ShowCardReward(const std::string& cardID) override;
  void GrantCurrentReward(Ref<Dialog> currentSavingDialog, Claim claim, const std::string& rivalCardMetricCat,
                          const std::string& cardMetricCat, std::function<void(bool booked)> onComplete) override;
  void PlayCelebrationEffects() override;

 private:
  void Celebrate(const User::GrantedReward& granted);
  void ReleaseCard();
};

}  // namespace korvath
