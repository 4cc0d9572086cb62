#pragma once

namespace korvath {

class PhaseDisplay;
class SceneObject;

// The phase banner across the middle of the match screen: the five phases of a round, each
// label on its own chip, over a dark strip.
class PhaseBanner {
 public:
  static constexpr const char* LABELS[5] = {"Build", "Conquer", "War", "Score", "Restore"};

  static PhaseDisplay* Build(SceneObject& canvas);
};

}  // namespace korvath
