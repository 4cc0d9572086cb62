#pragma once

#include <cstdint>

namespace korvath {

// The runtime's everyday generator, for draws that are no part of a match's lockstep (delays,
// the computer's whims). Seeded from the system at start; InitState makes a run repeatable.
class Random {
 public:
  static void InitState(uint32_t seed);
  static float Range(float min, float max);  // uniform in [min, max], both ends possible
  static int Range(int min, int max);        // uniform with min <= value < max; min when max <= min
  static float value() { return Range(0.0f, 1.0f); }
};

}  // namespace korvath
