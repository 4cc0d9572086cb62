#pragma once

#include <cstdint>

#include "engine/MatchContext.h"
#include "engine/SubtractiveRandom.h"

namespace korvath {

// The two generators of the current match's context. The replayable one is seeded alike on every
// device and serves every draw both devices make; the cosmetic one serves draws that stay on one
// device or travel as an input.
class GameRandom {
 public:
  // A seed of 0 seeds from this device's millisecond tick count.
  static void SetSeed(int32_t seed, bool replayable);
  static int32_t Range(int32_t min, int32_t max, bool replayable);
  static double RangeDouble(double min, double max, bool replayable);

  // A fresh seed for a new match, from 1 to 2147483646: never 0, which would seed each device
  // from its own clock. The seed the match was set up with, when it has one, is taken instead:
  // a chosen match is played.
  static int32_t DrawMatchSeed();

  static int32_t TickSeed();  // from this device's millisecond tick count

 private:
  static SubtractiveRandom& Generator(bool replayable) {
    MatchContext& context = MatchContext::Current();
    return replayable ? context.replayRandom : context.nonReplayRandom;
  }
};

}  // namespace korvath
