#pragma once

#include "scripted/Tutorial.h"

namespace korvath {

// A shorter first round than Basics: points, culture, cost, gold, six picks, one conquest and
// scoring. Nothing starts it.
class TutorialBasics : public Tutorial {
 public:
  TutorialBasics();
  void Setup() override;
  void RuntimeStepSetup(TutorialStep& step, const std::string& key, TutorialScreen& screen) override;
};

}  // namespace korvath
