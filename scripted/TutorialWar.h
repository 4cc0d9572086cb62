#pragma once

#include "scripted/Tutorial.h"

namespace korvath {

// The second tutorial, "War": two fixed districts go straight to war; armor, damage,
// knock-outs and split damage, the player's own assignment, then scoring, ruination and the
// restoration at the start of round 2.
class TutorialWar : public Tutorial {
 public:
  // The picture of three ways of assigning damage that boxes show beside them (a scene template
  // with at least four children).
  static constexpr const char* COMBAT_REFERENCE = "TutorialCombatReference";

  TutorialWar();
  void Setup() override;
  void RuntimeStepSetup(TutorialStep& step, const std::string& key, TutorialScreen& screen) override;

  // The "damage" hook's text: "{damage}" filled from the original text with the damage waiting,
  // unchanged when none waits.
  static void FillDamage(TutorialStep& step, int damage);

 private:
  TutorialStep& AddDamageStep(const std::string& title, const std::string& lead, TutorialTrigger trigger);
  TutorialStep& AddReferenceStep(const std::string& title, const std::string& content, int child,
                                 const std::string& hook);
};

}  // namespace korvath
