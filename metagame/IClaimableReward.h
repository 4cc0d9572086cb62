#pragma once

#include <functional>
#include <string>

#include "metagame/User.h"
#include "platform/runtime/Ref.h"

namespace korvath {

class Dialog;

// The reward widget of a quest slot and of a campaign level card (the empire view's claimable
// reward implements it): shows what a claim pays and, once the claim was recorded, has the backend
// grant it and celebrates what the backend granted.
class IClaimableReward {
 public:
  // The backend step that grants the reward and answers what it booked.
  using Claim = std::function<void(std::function<void(bool success, const User::GrantedReward& granted)>)>;

  virtual ~IClaimableReward() = default;
  virtual void Reset() = 0;
  virtual void ShowCoinReward(int coins) = 0;
  virtual void ShowRivalCardReward(const std::string& rivalID, int count) = 0;
  virtual void ShowCardReward(const std::string& cardID) = 0;
  // Runs the claim, closes the saving dialog, celebrates a booked grant and then runs then with
  // whether it was booked.
  virtual void GrantCurrentReward(Ref<Dialog> savingDialog, Claim claim, const std::string& rivalCardMetricCat,
                                  const std::string& cardMetricCat, std::function<void(bool booked)> then) = 0;
  virtual void PlayCelebrationEffects() = 0;
};

}  // namespace korvath
