#pragma once

#include "scripted/Tutorial.h"

namespace korvath {

// A short overview of the game in four boxes on an empty table. Nothing starts it.
class TutorialOverview : public Tutorial {
 public:
  TutorialOverview();
  void Setup() override;
  void RuntimeStepSetup(TutorialStep& step, const std::string& key, TutorialScreen& screen) override;
};

}  // namespace korvath
