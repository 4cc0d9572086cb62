#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace korvath {

// Mono 16-bit samples.
struct PcmSound {
  int sampleRate = 44100;
  std::vector<int16_t> samples;
  double Seconds() const { return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0; }
};

// Our own stand-in sounds for keys that have no file: the same key always gives the same sound,
// and different keys sound different.
class SynthSound {
 public:
  // A short blip, at most a third of a second.
  static PcmSound Effect(const std::string& key, int sampleRate = 44100);
  // One of the game's own tunes (chords, a bass and a melody, about 15 to 30 seconds), which
  // loops without a click: the tune of that name, or for any other key the same tune each time.
  static PcmSound Music(const std::string& key, int sampleRate = 44100);
  static std::vector<std::string> MusicKeys();  // the tunes' names
  // The sound as a RIFF/WAVE file in memory.
  static std::vector<uint8_t> ToWav(const PcmSound& sound);
};

}  // namespace korvath
