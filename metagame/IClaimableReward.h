#pragma once

#include <functional>
#include <string>

#include "platform/runtime/Ref.h"

namespace korvath {

class Dialog;

// The reward widget of a quest slot and of a campaign level card (the empire view's claimable
// reward implements it): shows what a claim pays and, after the claim was saved, has the backend
// grant it, or celebrates what the backend granted with the claim.
class IClaimableReward {
 public:
  virtual ~IClaimableReward() = default;
  virtual void Reset() = 0;
  virtual void ShowCoinReward(int coins) = 0;
  virtual void ShowRivalCardReward(const std::string& rivalID, int count) = 0;
  virtual void ShowCardReward(const std::string& cardID) = 0;
  // Books the reward, closes the saving dialog and then runs then.
  virtual void GrantCurrentReward(Ref<Dialog> savingDialog, const std::string& metricSC, const std::string& metricSSC,
                                  const std::string& rivalMetric, const std::string& rivalMetricSC,
                                  const std::string& cardMetric, const std::string& cardMetricSC,
                                  std::function<void()> then) = 0;
  virtual void PlayCelebrationEffects() = 0;
};

}  // namespace korvath
