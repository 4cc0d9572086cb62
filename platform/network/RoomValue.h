#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace korvath {

// One typed parameter of a remote call, as the room service carries it.
using RoomValue = std::variant<int16_t, int32_t, bool, std::string, std::vector<std::string>>;
using RoomValues = std::vector<RoomValue>;

}  // namespace korvath
