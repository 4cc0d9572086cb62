#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/IAudioDevice.h"
#include "platform/runtime/Clock.h"

namespace korvath {

// A sound being heard, as the silent device keeps it.
struct AudibleSound {
  std::string key;
  float volume = 1;
  bool loop = false;
  double startedAt = 0;  // clock seconds
  float length = 0;
  int channel = 0;  // 0 for a one-shot
};

// Plays nothing, but keeps time as if it did: a clip is playing for its length on the clock
// (the runtime's real time), a looping one until stopped. For tests and machines without sound.
class SilentAudioDevice : public IAudioDevice {
 public:
  explicit SilentAudioDevice(const IClock& clock) : clock_(clock) {}

  int OpenChannel() override;
  void CloseChannel(int channel) override;
  void Play(int channel, const AudioClip& clip, float volume, bool loop) override;
  void Stop(int channel) override;
  void SetVolume(int channel, float volume) override;
  bool IsPlaying(int channel) const override;
  void PlayOneShot(const AudioClip& clip, float volume) override;

  // Everything heard now: channels first (by id), then one-shots in the order they started.
  std::vector<AudibleSound> Audible() const;
  // How many times a clip was started, on a channel or as a one-shot.
  int Starts(const std::string& key) const;

 private:
  bool Heard(const AudibleSound& sound) const;

  const IClock& clock_;
  int nextChannel_ = 1;
  std::map<int, std::optional<AudibleSound>> channels_;  // open channels, empty while silent
  std::vector<AudibleSound> oneShots_;    // pruned to the audible ones as new ones start
  std::map<std::string, int> starts_;
};

}  // namespace korvath
