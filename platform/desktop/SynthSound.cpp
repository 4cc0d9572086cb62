#include "platform/desktop/SynthSound.h"

#include <algorithm>
#include <cmath>

namespace korvath {

namespace {

constexpr double kPi = 3.14159265358979323846;

uint32_t Hash(const std::string& key) {
  uint32_t h = 2166136261u;
  for (unsigned char c : key) h = (h ^ c) * 16777619u;
  return h;
}

// Frequencies of a major pentatonic scale over two octaves from A3, so any pick sounds pleasant.
double ScaleNote(uint32_t index) {
  static constexpr int kSteps[] = {0, 2, 4, 7, 9};
  int octave = static_cast<int>(index / 5 % 3);
  int semitones = kSteps[index % 5] + 12 * octave;
  return 220.0 * std::pow(2.0, semitones / 12.0);
}

// A tone with a quick attack and an exponential decay; a touch of the octave adds colour.
void AddNote(std::vector<double>& out, int sampleRate, size_t start, size_t length, double freq,
             double slide, double amplitude, double brightness) {
  size_t attack = std::max<size_t>(1, static_cast<size_t>(sampleRate * 0.005));
  double phase = 0;
  for (size_t i = 0; i < length && start + i < out.size(); ++i) {
    double t = static_cast<double>(i) / length;
    double env = i < attack ? static_cast<double>(i) / attack : std::exp(-4.0 * t) * (1.0 - t);
    double f = freq * (1.0 + slide * t);
    phase += 2 * kPi * f / sampleRate;
    double wave = std::sin(phase) + brightness * std::sin(2 * phase) + 0.5 * brightness * std::sin(3 * phase);
    out[start + i] += amplitude * env * wave / (1 + 1.5 * brightness);
  }
}

PcmSound Quantise(const std::vector<double>& mix, int sampleRate) {
  PcmSound sound;
  sound.sampleRate = sampleRate;
  sound.samples.reserve(mix.size());
  for (double v : mix) sound.samples.push_back(static_cast<int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32000.0)));
  return sound;
}

void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v & 0xff));
  out.push_back(static_cast<uint8_t>((v >> 8) & 0xff));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, v & 0xffff);
  Put16(out, v >> 16);
}
void PutTag(std::vector<uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

}  // namespace

PcmSound SynthSound::Effect(const std::string& key, int sampleRate) {
  uint32_t h = Hash(key);
  double seconds = 0.12 + (h % 8) * 0.025;                  // 0.12 .. 0.295 s
  double freq = ScaleNote((h >> 3) % 15);
  double slide = static_cast<int>((h >> 7) % 5) * 0.15 - 0.3;  // falling, flat or rising
  double brightness = ((h >> 10) % 4) * 0.2;
  bool twoTone = (h >> 12) & 1;
  std::vector<double> mix(static_cast<size_t>(seconds * sampleRate), 0.0);
  if (twoTone) {
    size_t half = mix.size() / 2;
    AddNote(mix, sampleRate, 0, half, freq, slide, 0.6, brightness);
    AddNote(mix, sampleRate, half, mix.size() - half, freq * 1.5, slide, 0.6, brightness);
  } else {
    AddNote(mix, sampleRate, 0, mix.size(), freq, slide, 0.7, brightness);
  }
  return Quantise(mix, sampleRate);
}

PcmSound SynthSound::Music(const std::string& key, int sampleRate) {
  uint32_t h = Hash(key);
  constexpr int kNotes = 16;
  double beat = 0.25 + (h % 3) * 0.05;
  size_t step = static_cast<size_t>(beat * sampleRate);
  std::vector<double> mix(step * kNotes, 0.0);
  uint32_t walk = h;
  for (int n = 0; n < kNotes; ++n) {
    walk = walk * 1664525u + 1013904223u;
    double freq = ScaleNote((walk >> 24) % 10);
    // Each note rings for two beats; the last one is cut at the loop point so the loop is seamless.
    AddNote(mix, sampleRate, n * step, std::min(2 * step, mix.size() - n * step), freq, 0.0, 0.25, 0.2);
  }
  return Quantise(mix, sampleRate);
}

std::vector<uint8_t> SynthSound::ToWav(const PcmSound& sound) {
  uint32_t dataBytes = static_cast<uint32_t>(sound.samples.size() * 2);
  std::vector<uint8_t> out;
  out.reserve(44 + dataBytes);
  PutTag(out, "RIFF");
  Put32(out, 36 + dataBytes);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, 1);  // mono
  Put32(out, static_cast<uint32_t>(sound.sampleRate));
  Put32(out, static_cast<uint32_t>(sound.sampleRate * 2));
  Put16(out, 2);
  Put16(out, 16);
  PutTag(out, "data");
  Put32(out, dataBytes);
  for (int16_t s : sound.samples) Put16(out, static_cast<uint16_t>(s));
  return out;
}

}  // namespace korvath
