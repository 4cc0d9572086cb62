#pragma once

#include <cstdint>

namespace korvath {

// The kind of an input.
enum class RemoteCallType {
  TYPE_SWIPE = 0,       // a player's choice: a pool slot while drafting, a district slot in combat
  TYPE_SEED = 1,        // iv seeds the match's replayable generator
  TYPE_START_GAME = 2,  // starts the match
  TYPE_LEFT_GAME = 3,   // the player leaves the match
};

// A pool slot while drafting, a district slot in combat, or a gesture.
enum class Direction {
  NONE = -1,
  UP = 0,
  RIGHT = 1,
  DOWN = 2,
  LEFT = 3,
  LOWER_RIGHT = 4,
  LOWER_LEFT = 5,
  TAP = 6,
  LONG_TAP = 7,
  UPPER_RIGHT = 8,
  UPPER_LEFT = 9,
  TRASH = 10,
};

// One input of the match, as it travels between the devices.
struct RemoteCallData {
  RemoteCallType t = RemoteCallType::TYPE_SWIPE;
  Direction d = Direction::NONE;
  int32_t iv = 0;  // the seed of TYPE_SEED; 0 for the other kinds

  bool operator==(const RemoteCallData&) const = default;
};

inline bool IsRemoteCallType(int value) { return value >= 0 && value <= 3; }
inline bool IsDirection(int value) { return value >= -1 && value <= 10; }
const char* RemoteCallTypeName(RemoteCallType type);  // "TYPE_SWIPE", …

}  // namespace korvath
