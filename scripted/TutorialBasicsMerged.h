#pragma once

#include <memory>

#include "scripted/Tutorial.h"

namespace korvath {

// The first tutorial, "Basics": a simple first round that stops after scoring, a staged
// three-city conquest on a reset board, and a round with abilities and types that runs into the
// start of round 2 until the district has been refilled from the city.
class TutorialBasicsMerged : public Tutorial {
 public:
  TutorialBasicsMerged();
  void Setup() override;
  void RuntimeStepSetup(TutorialStep& step, const std::string& key, TutorialScreen& screen) override;

 private:
  void Reset1();
  void Reset2();
  // A pick prompt: arrows on the four pool cards, removed by the pick.
  TutorialStep& AddPickStep(const std::string& title, const std::string& content, TutorialTrigger trigger);

  std::weak_ptr<TutorialStep> _keepBuying;  // the prompt after the computer's ability
};

}  // namespace korvath
