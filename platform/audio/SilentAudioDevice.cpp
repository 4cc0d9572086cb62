/*
 * Simulates playback by storing what was started and when, then comparing the clock with the clip
 * length whenever someone asks. No timer ends a sound: a finished one stays stored on its channel,
 * and Heard filters it out. Channels hold one sound each, while one-shots collect in a list of
 * their own.
 */
#include "platform/audio/SilentAudioDevice.h"

#include <algorithm>

namespace korvath {

namespace {
float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
}  // namespace

int SilentAudioDevice::OpenChannel() {
  int id = nextChannel_++;
  // Indexing inserts an empty optional: the channel is open but silent.
  channels_[id];
  return id;
}

void SilentAudioDevice::CloseChannel(int channel) { channels_.erase(channel); }

void SilentAudioDevice::Play(int channel, const AudioClip& clip, float volume, bool loop) {
  auto it = channels_.find(channel);
  if (it == channels_.end()) return;
  it->second = AudibleSound{clip.key, Clamp01(volume), loop, clock_.Seconds(), clip.length, channel};
  starts_[clip.key]++;
}

void SilentAudioDevice::Stop(int channel) {
  auto it = channels_.find(channel);
  // Empties the channel but leaves it open for the next Play.
  if (it != channels_.end()) it->second.reset();
}

void SilentAudioDevice::SetVolume(int channel, float volume) {
  auto it = channels_.find(channel);
  if (it != channels_.end() && it->second) it->second->volume = Clamp01(volume);
}

bool SilentAudioDevice::IsPlaying(int channel) const {
  auto it = channels_.find(channel);
  return it != channels_.end() && it->second && Heard(*it->second);
}

void SilentAudioDevice::PlayOneShot(const AudioClip& clip, float volume) {
  // Finished one-shots are dropped here, so the list does not grow with every sound ever started.
  std::erase_if(oneShots_, [this](const AudibleSound& s) { return !Heard(s); });
  oneShots_.push_back(AudibleSound{clip.key, Clamp01(volume), false, clock_.Seconds(), clip.length, 0});
  starts_[clip.key]++;
}

std::vector<AudibleSound> SilentAudioDevice::Audible() const {
  std::vector<AudibleSound> out;
  for (const auto& [id, sound] : channels_)
    if (sound && Heard(*sound)) out.push_back(*sound);
  for (const auto& sound : oneShots_)
    if (Heard(sound)) out.push_back(sound);
  return out;
}

int SilentAudioDevice::Starts(const std::string& key) const {
  auto it = starts_.find(key);
  return it == starts_.end() ? 0 : it->second;
}

bool SilentAudioDevice::Heard(const AudibleSound& sound) const {
  // A 2 second clip started at 10 is heard at 11.5 but not at 12; one of length 0 is heard only if
  // it loops.
  return sound.loop || clock_.Seconds() - sound.startedAt < sound.length;
}

}  // namespace korvath
