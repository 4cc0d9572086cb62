#pragma once

#include "platform/runtime/Component.h"

namespace korvath {

// Makes the side of the Player on the same object a computer player.
class AIPlayer : public Component {
 public:
  float difficulty = 0;  // probability of a reasoned rather than random pick
};

}  // namespace korvath
