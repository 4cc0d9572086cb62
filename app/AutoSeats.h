#pragma once

#include "platform/runtime/Component.h"

namespace korvath {

// Plays this device's seats of a headless match (both in a one-device match) with the game's own
// automatic choices: whenever the engine takes input, a side still to pick sends a random pick of
// its pool and a side still to sacrifice sends one random sacrifice, each as an ordinary input.
class AutoSeats : public Component {
 public:
  void Update() override;
};

}  // namespace korvath
