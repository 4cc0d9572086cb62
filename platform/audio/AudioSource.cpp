/*
 * Opens a device channel on the first Play and remembers the serial of the device that gave it.
 * Stop, SetVolume and isPlaying reach the device through ChannelDevice, which returns none once
 * another device is current, so an old channel id is not used on a new device.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>

namespace korvath {

void AudioSource::SetClip(AudioClipPtr clip) {
  if (clip == clip_) return;
  // The same clip returned above and plays on; a different one must stop the old sound first.
  Stop();
  clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  if (IAudioDevice* device = ChannelDevice()) device->SetVolume(channel_, volume_);
}

void AudioSource::Play() {
  IAudioDevice* device = IAudioDevice::Current();
  if (!clip_ || !device || !isActiveAndEnabled()) return;
  // Ids are positive, so 0 means no channel yet; a changed serial means the id belongs to another
  // device.
  if (device->serial() != deviceSerial_ || channel_ == 0) {
    channel_ = device->OpenChannel();
    deviceSerial_ = device->serial();
  }
  device->Play(channel_, *clip_, volume_, loop_);
}

void AudioSource::Stop() {
  if (IAudioDevice* device = ChannelDevice()) device->Stop(channel_);
}

bool AudioSource::isPlaying() const {
  IAudioDevice* device = ChannelDevice();
  return device && device->IsPlaying(channel_);
}

void AudioSource::PlayOneShot(const AudioClipPtr& clip, float volumeScale) {
  IAudioDevice* device = IAudioDevice::Current();
  if (!clip || !device || !isActiveAndEnabled()) return;
  device->PlayOneShot(*clip, std::clamp(volume_ * volumeScale, 0.0f, 1.0f));
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() {
  if (IAudioDevice* device = ChannelDevice()) device->CloseChannel(channel_);
  channel_ = 0;
}

IAudioDevice* AudioSource::ChannelDevice() const {
  IAudioDevice* device = IAudioDevice::Current();
  return device && channel_ != 0 && device->serial() == deviceSerial_ ? device : nullptr;
}

}  // namespace korvath
