#pragma once

#include <functional>
#include <string>

#include "platform/runtime/Ref.h"

namespace korvath {

class Dialog;

// The reward widget of a quest slot (the empire view's claimable reward implements it): shows
// what a quest pays and, after the claim was saved, has the backend grant it.
class IClaimableReward {
 public:
  virtual ~IClaimableReward() = default;
  virtual void Reset() = 0;
  virtual void ShowCoinReward(int coins) = 0;
  virtual void ShowRivalCardReward(const std::string& rivalID, int count) = 0;
  // Books the reward, closes the saving dialog and then runs then.
  virtual void GrantCurrentReward(Ref<Dialog> savingDialog, const std::string& metricSC, const std::string& metricSSC,
                                  const std::string& rivalMetric, const std::string& rivalMetricSC,
                                  const std::string& cardMetric, const std::string& cardMetricSC,
                                  std::function<void()> then) = 0;
};

}  // namespace korvath
