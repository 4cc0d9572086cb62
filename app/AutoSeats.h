#pragma once

#include <array>
#include <optional>
#include <string>

#include "platform/runtime/Component.h"

namespace korvath {

class GameEngine;

// Who plays a seat of a one-device match driven from the command line: the game's automatic
// random choices, or the computer player at Normal or Hard.
enum class SeatKind { Random, Normal, Hard };
using SeatKinds = std::array<SeatKind, 2>;  // network players 0 and 1

std::optional<SeatKind> ParseSeatKind(const std::string& text);  // "random", "normal" or "hard"

// Plays both seats of a headless match with the game's own automatic choices: whenever the
// engine takes input, a side still to pick sends a random pick of its pool and a side still to
// sacrifice sends one random sacrifice, each as an ordinary input of the input road. A seat
// with a computer player is left to it; in an online match it plays only this device's seat.
class AutoSeats : public Component {
 public:
  void Update() override;

  // Attaches the computer player to every seat of that kind, before the match is set up.
  static void AddComputerPlayers(GameEngine& engine, const SeatKinds& seats);
};

}  // namespace korvath
