#pragma once

namespace korvath {

// The size of the chest a match pays out.
enum class GameRewardType {
  LOW = 0,
  MEDIUM = 1,
  HIGH = 2,
};

}  // namespace korvath
