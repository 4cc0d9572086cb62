#pragma once

#include <chrono>

namespace korvath {

// A UTC point in time, to the millisecond.
using DateTime = std::chrono::sys_time<std::chrono::milliseconds>;

}  // namespace korvath
