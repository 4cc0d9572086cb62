#pragma once

namespace korvath {

// The outcome of a match for the player of this device.
enum class GameResult {
  WON = 0,
  LOST = 1,
  TIED = 2,
  FORFEIT = 3,
  OPPONENT_FORFEIT_EARLY = 4,
};

}  // namespace korvath
