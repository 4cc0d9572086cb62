#pragma once

#include "scripted/Tutorial.h"

namespace korvath {

// One tutorial of a whole match: the parts of a card learned by tapping the pool cards, the
// economy, abilities, war, scoring, the later rounds and the rules sheet. Nothing starts it.
class GameTutorial1 : public Tutorial {
 public:
  GameTutorial1();
  void Setup() override;
  void RuntimeStepSetup(TutorialStep& step, const std::string& key, TutorialScreen& screen) override;

 private:
  // A group answering a tap on each pool card with its own box, then "Tap a different card".
  void AddTappedCardGroup(const std::string& title, TutorialFocusTargetEnum highlight, const std::string& lead);
  TutorialStep& AddPick(const std::string& title, const std::string& content, TutorialTrigger trigger);
  void Waste(TutorialStep& step);
};

}  // namespace korvath
