#pragma once

#include "platform/runtime/Component.h"

namespace korvath {

// Plays both seats of a headless match with the game's own automatic choices: whenever the
// engine takes input, a side still to pick sends a random pick of its pool and a side still to
// sacrifice sends one random sacrifice, each as an ordinary input of the input road. In an online
// match it plays only this device's seat.
class AutoSeats : public Component {
 public:
  void Update() override;
};

}  // namespace korvath
