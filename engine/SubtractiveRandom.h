#pragma once

#include <cstdint>

namespace korvath {

// Knuth's subtractive generator with a 55-word table and the seed constant 161803398.
// Every device that seeds it alike draws the same numbers.
class SubtractiveRandom {
 public:
  explicit SubtractiveRandom(int32_t seed);

  int32_t Next();   // one step: an integer in [0, 2147483647)
  double Sample();  // one step: a double in [0, 1)
  // An integer with min <= result < max (one step; min == max gives min). min > max throws
  // std::invalid_argument.
  int32_t Range(int32_t min, int32_t max);
  double RangeDouble(double min, double max);  // in [min, max), one step

 private:
  int32_t table_[56];
  int inext_ = 0;
  int inextp_ = 21;
};

}  // namespace korvath
