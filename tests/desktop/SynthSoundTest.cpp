/*
 * Judges synthesized sounds by their samples: length, loudest value, quiet ends, and whether
 * rendering the same key twice gives the same data. The last test turns one sound into WAV bytes
 * and reads the header back by offset.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/desktop/SynthSound.h"

using namespace korvath;

namespace {

// Widened to int before abs, because the magnitude of -32768 does not fit in 16 bits. No samples
// give 0.
int Peak(const PcmSound& s) {
  int peak = 0;
  for (int16_t v : s.samples) peak = std::max(peak, std::abs(static_cast<int>(v)));
  return peak;
}

}  // namespace

TEST(SynthSoundTest, EveryKeyGetsAnAudibleShortDeterministicSound) {
  for (const char* key : {"clipDeal", "clipBuild", "clipClick", "clipWarning", "", "x"}) {
    SCOPED_TRACE(key);
    PcmSound a = SynthSound::Effect(key);
    EXPECT_EQ(a.sampleRate, 44100);
    EXPECT_GT(a.Seconds(), 0.1);
    EXPECT_LE(a.Seconds(), 1.0 / 3);
    EXPECT_GT(Peak(a), 8000);  // clearly audible, not clipped to full scale
    EXPECT_LT(Peak(a), 32767);
    EXPECT_LT(std::abs(a.samples.back()), 200);  // fades out: no click at the end
    EXPECT_EQ(a.samples, SynthSound::Effect(key).samples);
  }
  EXPECT_NE(SynthSound::Effect("clipDeal").samples, SynthSound::Effect("clipCoins").samples);
}

TEST(SynthSoundTest, EachTuneLoopsWithoutAClick) {
  std::vector<std::string> keys = SynthSound::MusicKeys();
  ASSERT_GE(keys.size(), 3u);
  for (const std::string& key : keys) {
    SCOPED_TRACE(key);
    PcmSound m = SynthSound::Music(key);
    EXPECT_GT(m.Seconds(), 10);
    EXPECT_LT(m.Seconds(), 40);
    EXPECT_GT(Peak(m), 6000);
    EXPECT_LT(Peak(m), 32000);  // loud enough, never clipped
    // The end is joined to the start when looping; with both within 199 of zero, the step at the
    // seam is at most 398.
    EXPECT_LT(std::abs(m.samples.front()), 200);
    EXPECT_LT(std::abs(m.samples.back()), 200);
    // Compares each tune with the first, and the first with the second, which the size check above
    // guarantees to exist.
    EXPECT_NE(m.samples, SynthSound::Music(key == keys[0] ? keys[1] : keys[0]).samples);
  }
  EXPECT_EQ(SynthSound::Music("anyOtherKey").samples, SynthSound::Music("anyOtherKey").samples);
}

TEST(SynthSoundTest, WavHeaderDescribesTheSamples) {
  // A rate other than the 44100 seen above, so a header with a fixed rate would fail.
  PcmSound s = SynthSound::Effect("clipClick", 22050);
  std::vector<uint8_t> wav = SynthSound::ToWav(s);
  ASSERT_EQ(wav.size(), 44 + s.samples.size() * 2);
  EXPECT_EQ(std::memcmp(wav.data(), "RIFF", 4), 0);
  EXPECT_EQ(std::memcmp(wav.data() + 8, "WAVE", 4), 0);
  // Reads little-endian: bytes 0x22 0x56 0 0 give 0x5622, which is 22050. The top byte is made
  // unsigned first, since shifting a large one by 24 would reach an int's sign bit.
  auto u32 = [&](size_t at) { return wav[at] | wav[at + 1] << 8 | wav[at + 2] << 16 | static_cast<uint32_t>(wav[at + 3]) << 24; };
  EXPECT_EQ(u32(4), wav.size() - 8);
  EXPECT_EQ(u32(24), 22050u);
  EXPECT_EQ(u32(40), s.samples.size() * 2);
  int16_t first = static_cast<int16_t>(wav[44] | wav[45] << 8);
  EXPECT_EQ(first, s.samples[0]);
}
