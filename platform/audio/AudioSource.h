#pragma once

#include <cstdint>

#include "platform/audio/AudioClip.h"
#include "platform/audio/IAudioDevice.h"
#include "platform/runtime/Component.h"

namespace korvath {

// Plays clips on a channel of the current audio device. Without a device it is silent and
// never reads as playing. Disabling or destroying the source stops its sound.
class AudioSource : public Component {
 public:
  const AudioClipPtr& clip() const { return clip_; }
  void SetClip(AudioClipPtr clip);  // a different clip stops the one playing
  float volume() const { return volume_; }
  void SetVolume(float volume);  // 0..1, applies to the sound playing too
  bool loop() const { return loop_; }
  void SetLoop(bool loop) { loop_ = loop; }  // applies from the next Play

  void Play();  // from the start, replacing what plays; nothing without a clip or while disabled
  void Stop();
  bool isPlaying() const;
  // Overlaps freely with everything else at volume × volumeScale; not counted by isPlaying.
  void PlayOneShot(const AudioClipPtr& clip, float volumeScale = 1);

  void OnDisable() override;
  void OnDestroy() override;

 private:
  // The current device when this source's channel is open on it, else none.
  IAudioDevice* ChannelDevice() const;


  AudioClipPtr clip_;
  float volume_ = 1;
  bool loop_ = false;
  uint64_t deviceSerial_ = 0;  // the device the channel belongs to
  int channel_ = 0;
};

}  // namespace korvath
