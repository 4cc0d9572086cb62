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

namespace {

// A piece of the game's own music: a key, a tempo, one chord per bar and a tune of scale steps,
// one per half beat (kRest for silence, kHold to let the last note ring on).
constexpr int kRest = -100;
constexpr int kHold = -101;
struct Tune {
  const char* key;
  double rootHz;             // the tonic
  double beatSeconds;
  bool minor;
  std::vector<int> chords;   // scale step of each bar's chord root
  std::vector<int> melody;   // 8 half beats a bar
};

const std::vector<Tune>& Tunes() {
  static const std::vector<Tune> tunes = {
      // A marching tune in D major: the table being set.
      {"korvathMarch", 146.83, 0.42, false, {0, 4, 5, 3, 0, 3, 4, 0},
       {4, kHold, 2, 4, 7, kHold, 6, 4,   5, kHold, 4, 2, 1, kHold, kRest, 1,
        2, kHold, 4, 2, 5, kHold, 4, 2,   3, kHold, 2, 1, 0, kHold, kRest, kRest,
        4, kHold, 2, 4, 7, kHold, 9, 7,   8, kHold, 7, 5, 3, kHold, 2, 3,
        4, kHold, 6, 4, 1, kHold, 2, 1,   0, kHold, kHold, kHold, kRest, kRest, kRest, kRest}},
      // A slow tune in A minor: the war.
      {"korvathEmbers", 110.0, 0.55, true, {0, 5, 2, 6, 0, 3, 4, 0},
       {7, kHold, kHold, 6, 4, kHold, 2, kHold,   5, kHold, kHold, 4, 2, kHold, kRest, kRest,
        4, kHold, 2, 4, 6, kHold, 4, kHold,       3, kHold, kHold, 2, 1, kHold, kRest, kRest,
        0, kHold, 2, 4, 7, kHold, kHold, 6,       5, kHold, 3, kHold, 5, kHold, 7, kHold,
        6, kHold, 4, kHold, 1, kHold, 2, kHold,   0, kHold, kHold, kHold, kRest, kRest, kRest, kRest}},
      // A light dance in G major: the market.
      {"korvathMarket", 196.0, 0.36, false, {0, 3, 4, 0, 5, 3, 4, 0},
       {0, 2, 4, 2, 0, 2, 4, 7,   3, 5, 7, 5, 3, kHold, kRest, 3,
        4, 6, 8, 6, 4, 2, 1, 2,   0, 2, 4, kHold, kRest, 4, 2, 4,
        5, 4, 2, 4, 5, 7, 9, 7,   3, 5, 7, 5, 3, 2, 1, 3,
        4, 6, 8, 6, 1, 2, 3, 1,   0, kHold, 4, kHold, 0, kHold, kRest, kRest}},
  };
  return tunes;
}

// The frequency of a scale step (any integer; 7 steps an octave) above the tonic.
double StepHz(const Tune& tune, int step) {
  static constexpr int kMajor[] = {0, 2, 4, 5, 7, 9, 11};
  static constexpr int kMinor[] = {0, 2, 3, 5, 7, 8, 10};
  int octave = step >= 0 ? step / 7 : -((-step + 6) / 7);
  int degree = step - octave * 7;
  int semitones = (tune.minor ? kMinor : kMajor)[degree] + 12 * octave;
  return tune.rootHz * std::pow(2.0, semitones / 12.0);
}

// A soft sustained tone for the chords: slow attack and release, no sharp edges.
void AddPad(std::vector<double>& out, int sampleRate, size_t start, size_t length, double freq, double amplitude) {
  double phase = 0;
  size_t fade = std::min(length / 3, static_cast<size_t>(sampleRate * 0.08));
  for (size_t i = 0; i < length && start + i < out.size(); ++i) {
    double env = 1;
    if (i < fade) env = static_cast<double>(i) / fade;
    if (length - i < fade) env = std::min(env, static_cast<double>(length - i) / fade);
    phase += 2 * kPi * freq / sampleRate;
    out[start + i] += amplitude * env * (std::sin(phase) + 0.3 * std::sin(2 * phase)) / 1.3;
  }
}

PcmSound PlayTune(const Tune& tune, int sampleRate) {
  const size_t half = static_cast<size_t>(tune.beatSeconds / 2 * sampleRate);
  const size_t bar = half * 8;
  std::vector<double> mix(bar * tune.chords.size(), 0.0);
  for (size_t b = 0; b < tune.chords.size(); ++b) {
    int root = tune.chords[b];
    // The chord: root, third and fifth, an octave below the tune.
    for (int voice : {0, 2, 4}) AddPad(mix, sampleRate, b * bar, bar, StepHz(tune, root + voice), 0.07);
    // The bass on the first and third beats.
    for (int beat : {0, 2})
      AddNote(mix, sampleRate, b * bar + beat * 2 * half, 3 * half, StepHz(tune, root - 7), 0.0, 0.22, 0.4);
  }
  for (size_t n = 0; n < tune.melody.size() && n * half < mix.size(); ++n) {
    int step = tune.melody[n];
    if (step == kRest || step == kHold) continue;
    size_t length = half;
    while (n + length / half < tune.melody.size() && tune.melody[n + length / half] == kHold) length += half;
    length = std::min(length + half / 2, mix.size() - n * half);  // each note rings a little past its time
    AddNote(mix, sampleRate, n * half, length, StepHz(tune, step + 7), 0.0, 0.3, 0.3);
  }
  // The last samples fade to silence, so the loop point never clicks.
  size_t tail = std::min(mix.size(), static_cast<size_t>(sampleRate * 0.05));
  for (size_t i = 0; i < tail; ++i) mix[mix.size() - 1 - i] *= static_cast<double>(i) / tail;
  return Quantise(mix, sampleRate);
}

}  // namespace

std::vector<std::string> SynthSound::MusicKeys() {
  std::vector<std::string> keys;
  for (const Tune& tune : Tunes()) keys.emplace_back(tune.key);
  return keys;
}

PcmSound SynthSound::Music(const std::string& key, int sampleRate) {
  const std::vector<Tune>& tunes = Tunes();
  for (const Tune& tune : tunes)
    if (key == tune.key) return PlayTune(tune, sampleRate);
  // Any other key plays one of the tunes, the same one for the same key.
  return PlayTune(tunes[Hash(key) % tunes.size()], sampleRate);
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
