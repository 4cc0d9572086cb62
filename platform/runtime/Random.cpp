#include "platform/runtime/Random.h"

#include <random>

namespace korvath {
namespace {

std::mt19937& Generator() {
  static std::mt19937 generator{std::random_device{}()};
  return generator;
}

}  // namespace

void Random::InitState(uint32_t seed) { Generator().seed(seed); }

float Random::Range(float min, float max) {
  // Every 32-bit draw over its largest value, so 0 and 1 both come out.
  double unit = static_cast<double>(Generator()()) / static_cast<double>(std::mt19937::max());
  return static_cast<float>(min + (static_cast<double>(max) - min) * unit);
}

int Random::Range(int min, int max) {
  if (max <= min) return min;
  return std::uniform_int_distribution<int>(min, max - 1)(Generator());
}

}  // namespace korvath
