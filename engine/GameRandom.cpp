/*
 * Seeds and draws from the current match's two generators. A draw advances only the generator its
 * flag selects, so both devices must make the same replayable draws in the same order.
 */
#include "engine/GameRandom.h"

#include <chrono>

namespace korvath {

int32_t GameRandom::TickSeed() {
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::steady_clock::now().time_since_epoch())
                .count();
  return static_cast<int32_t>(static_cast<uint32_t>(ms));
}

void GameRandom::SetSeed(int32_t seed, bool replayable) {
  Generator(replayable) = SubtractiveRandom(seed == 0 ? TickSeed() : seed);
}

int32_t GameRandom::Range(int32_t min, int32_t max, bool replayable) { return Generator(replayable).Range(min, max); }

double GameRandom::RangeDouble(double min, double max, bool replayable) {
  return Generator(replayable).RangeDouble(min, max);
}

int32_t GameRandom::DrawMatchSeed() {
  const std::optional<int32_t>& seed = MatchContext::Current().setup.seed;
  // The temporary generator leaves both match generators where they stand.
  return seed ? *seed : SubtractiveRandom(TickSeed()).Range(1, 2147483647);
}

}  // namespace korvath
