/*
 * Fills a table of differences from the seed, then steps two cursors round it; each step subtracts
 * one entry from another and stores the result back. Sample, Range and RangeDouble all draw
 * through Next, one step per call, so devices stay alike while they make the same draws in the
 * same order.
 */
#include "engine/SubtractiveRandom.h"

#include <stdexcept>
#include <string>

namespace korvath {
namespace {

constexpr int32_t MBIG = 2147483647;
constexpr int32_t MSEED = 161803398;

// 32-bit signed arithmetic with wrap-around, as the method requires.
int32_t Sub(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b)); }
int32_t Add(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b)); }

}  // namespace

SubtractiveRandom::SubtractiveRandom(int32_t seed) {
  // INT32_MIN has no positive counterpart in 32 bits, so it maps to MBIG instead of being negated.
  int32_t subtraction = seed == INT32_MIN ? MBIG : (seed < 0 ? -seed : seed);
  int32_t mj = Sub(MSEED, subtraction);
  table_[0] = 0;
  table_[55] = mj;
  int32_t mk = 1;
  for (int i = 1; i < 55; ++i) {
    // 21 and 55 share no factor, so the slots 21, 42, 8 and so on cover 1 to 54 once each.
    int ii = (21 * i) % 55;
    table_[ii] = mk;
    mk = Sub(mj, mk);
    if (mk < 0) mk = Add(mk, MBIG);
    mj = table_[ii];
  }
  for (int k = 1; k < 5; ++k) {
    for (int i = 1; i < 56; ++i) {
      table_[i] = Sub(table_[i], table_[1 + (i + 30) % 55]);
      if (table_[i] < 0) table_[i] = Add(table_[i], MBIG);
    }
  }
  inext_ = 0;
  inextp_ = 21;
}

int32_t SubtractiveRandom::Next() {
  if (++inext_ >= 56) inext_ = 1;
  if (++inextp_ >= 56) inextp_ = 1;
  int32_t r = Sub(table_[inext_], table_[inextp_]);
  // Keeps r below MBIG, so that Sample stays below 1.
  if (r == MBIG) --r;
  if (r < 0) r = Add(r, MBIG);
  table_[inext_] = r;
  return r;
}

double SubtractiveRandom::Sample() { return Next() * (1.0 / MBIG); }

int32_t SubtractiveRandom::Range(int32_t min, int32_t max) {
  if (min > max)
    throw std::invalid_argument("Range: min " + std::to_string(min) + " is above max " + std::to_string(max));
  // A span such as INT32_MIN to INT32_MAX needs 64 bits.
  int64_t width = static_cast<int64_t>(max) - min;
  return static_cast<int32_t>(min + static_cast<int64_t>(Sample() * static_cast<double>(width)));
}

double SubtractiveRandom::RangeDouble(double min, double max) { return (max - min) * Sample() + min; }

}  // namespace korvath
