#pragma once

#include "scripted/Tutorial.h"

namespace korvath {

// A variant of the Basics tutorial's later stretches: the staged three-city conquest, a round
// with abilities and types, the order abilities fire in, the end of the round and the city
// cards of later rounds. Nothing starts it.
class TutorialAdvanced : public Tutorial {
 public:
  TutorialAdvanced();
  void Setup() override;
  void RuntimeStepSetup(TutorialStep& step, const std::string& key, TutorialScreen& screen) override;
};

}  // namespace korvath
