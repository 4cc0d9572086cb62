#pragma once

#include <cstdint>

#include "platform/audio/AudioClip.h"

namespace korvath {

// Where sound goes. A channel (a positive id) plays one clip at a time, as an audio source
// does; one-shots are fire and forget and overlap freely. Unknown or closed channel ids are
// ignored (IsPlaying reads false). Volumes are 0..1. Main thread only.
class IAudioDevice {
 public:
  IAudioDevice();
  virtual ~IAudioDevice();
  IAudioDevice(const IAudioDevice&) = delete;
  IAudioDevice& operator=(const IAudioDevice&) = delete;

  virtual int OpenChannel() = 0;
  virtual void CloseChannel(int channel) = 0;  // stops what it plays
  // Replaces whatever the channel plays; a looping clip plays until stopped.
  virtual void Play(int channel, const AudioClip& clip, float volume, bool loop) = 0;
  virtual void Stop(int channel) = 0;
  virtual void SetVolume(int channel, float volume) = 0;  // also for a sound already playing
  virtual bool IsPlaying(int channel) const = 0;
  virtual void PlayOneShot(const AudioClip& clip, float volume) = 0;

  // The device audio sources talk to; none means silence. A device that is destroyed while
  // current stops being current.
  static IAudioDevice* Current();
  static void SetCurrent(IAudioDevice* device);
  // Unique per device made in this process, so a source never reuses a channel id on a new
  // device that happens to sit at the same address.
  uint64_t serial() const { return serial_; }

 private:
  uint64_t serial_;
};

}  // namespace korvath
