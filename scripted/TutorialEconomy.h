#pragma once

#include "scripted/Tutorial.h"

namespace korvath {

// The third tutorial, "Economy": an ordinary first round with Economic cards in the player's
// first pool, explaining income, discount resources, the discounted cost, the opponent's
// resources and their tax, and the leftover-gold rule; it ends before the second pick.
class TutorialEconomy : public Tutorial {
 public:
  TutorialEconomy();
  void Setup() override;
  void RuntimeStepSetup(TutorialStep& step, const std::string& key, TutorialScreen& screen) override;
};

}  // namespace korvath
