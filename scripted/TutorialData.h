#pragma once

namespace korvath {

// One entry of a tutorial script: a step, or a group of steps shown in any order.
class TutorialData {
 public:
  virtual ~TutorialData() = default;
};

}  // namespace korvath
