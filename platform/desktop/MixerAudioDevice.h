#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/audio/IAudioDevice.h"

struct Mix_Chunk;

namespace korvath {

// Plays clips through SDL2_mixer. A clip's sound is the file data/audio/KEY.ogg or .wav when
// there is one, otherwise our synthesised stand-in (an arpeggio for looping clips, a blip for
// the rest), so every key plays something.
class MixerAudioDevice : public IAudioDevice {
 public:
  // Opens the sound device; returns none when there is no sound device (play silently then).
  static std::unique_ptr<MixerAudioDevice> Open(const std::string& dataDir, std::string* error = nullptr);
  ~MixerAudioDevice() override;

  int OpenChannel() override;
  void CloseChannel(int channel) override;
  void Play(int channel, const AudioClip& clip, float volume, bool loop) override;
  void Stop(int channel) override;
  void SetVolume(int channel, float volume) override;
  bool IsPlaying(int channel) const override;
  void PlayOneShot(const AudioClip& clip, float volume) override;

  // Loads or synthesises the key's sound now, so the first play does not wait; its length in
  // seconds (`loop`: music; the key's synthesised stand-in is a tune, also when played once).
  float Prepare(const std::string& key, bool loop);
  // Whether the key's sound came from a file (false: synthesised or not yet prepared).
  bool FromFile(const std::string& key) const;

 private:
  explicit MixerAudioDevice(std::string dataDir);
  Mix_Chunk* Chunk(const std::string& key, bool loop);
  int MixerChannel(int channel) const;
  void GrowMixerChannels(int sources);

  std::string dataDir_;
  std::map<std::string, Mix_Chunk*> files_;                  // key -> chunk from a file (null: no file)
  std::map<std::pair<std::string, bool>, Mix_Chunk*> synth_;  // (key, music) -> synthesised chunk
  std::set<std::string> musicKeys_;  // prepared as music: a tune whether it loops or not
  std::map<int, int> channels_;                               // channel id -> mixer channel
  std::vector<int> freeMixerChannels_;
  int reserved_ = 0;  // mixer channels 0..reserved_-1 belong to channels; the rest play one-shots
  int nextChannel_ = 1;
};

}  // namespace korvath
