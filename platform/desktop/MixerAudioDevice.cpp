/*
 * Plays sounds on SDL_mixer channels split in two: the low ones are lent out to callers under ids
 * of our own, and the top sixteen form a group for one-shots. Each play asks Chunk for the key's
 * sound, which comes from a cached file or else a cached synthesised chunk. The device owns all
 * those chunks and frees them after halting playback and before closing the audio.
 */
#include "platform/desktop/MixerAudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/desktop/SynthSound.h"
#include "platform/runtime/Log.h"

namespace korvath {

namespace {

constexpr int kOneShotChannels = 16;
constexpr int kOneShotGroup = 1;
constexpr int kSampleRate = 44100;

int MixVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

}  // namespace

std::unique_ptr<MixerAudioDevice> MixerAudioDevice::Open(const std::string& dataDir, std::string* error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    if (error) *error = SDL_GetError();
    return nullptr;
  }
  Mix_Init(MIX_INIT_OGG);
  if (Mix_OpenAudio(kSampleRate, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    if (error) *error = Mix_GetError();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  std::unique_ptr<MixerAudioDevice> device(new MixerAudioDevice(dataDir));
  device->GrowMixerChannels(8);
  return device;
}

MixerAudioDevice::MixerAudioDevice(std::string dataDir) : dataDir_(std::move(dataDir)) {}

MixerAudioDevice::~MixerAudioDevice() {
  Mix_HaltChannel(-1);
  for (auto& [key, chunk] : files_)
    if (chunk) Mix_FreeChunk(chunk);
  // No null check is needed here, as Chunk stores only loaded chunks in this map, while the file
  // map also holds nulls.
  for (auto& [key, chunk] : synth_) Mix_FreeChunk(chunk);
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Raises the number of lent channels by taking over the lowest one-shot channels. Going from 8 to
// 16 allocates 32 in all: 8..15 change sides, and one-shots move to 16..31. Channels already lent
// keep their numbers and go on playing.
void MixerAudioDevice::GrowMixerChannels(int sources) {
  int old = reserved_;
  reserved_ = sources;
  Mix_AllocateChannels(reserved_ + kOneShotChannels);
  // Pushed from high to low, so that OpenChannel, which takes from the back, hands out the lowest
  // new channel first.
  for (int ch = reserved_ - 1; ch >= old; --ch) {
    Mix_HaltChannel(ch);  // it may have been playing a one-shot
    freeMixerChannels_.push_back(ch);
  }
  Mix_ReserveChannels(reserved_);
  // Takes the channels that changed sides out of the one-shot group; otherwise PlayOneShot could
  // still pick them and cut off a caller's sound.
  Mix_GroupChannels(0, reserved_ - 1, -1);
  Mix_GroupChannels(reserved_, reserved_ + kOneShotChannels - 1, kOneShotGroup);
}

int MixerAudioDevice::OpenChannel() {
  if (freeMixerChannels_.empty()) GrowMixerChannels(reserved_ * 2);
  int mixer = freeMixerChannels_.back();
  freeMixerChannels_.pop_back();
  // Ids are not reused while mixer channels are, so a stale id finds nothing instead of steering
  // another caller's sound.
  int id = nextChannel_++;
  channels_[id] = mixer;
  return id;
}

void MixerAudioDevice::CloseChannel(int channel) {
  auto it = channels_.find(channel);
  if (it == channels_.end()) return;
  Mix_HaltChannel(it->second);
  freeMixerChannels_.push_back(it->second);
  channels_.erase(it);
}

int MixerAudioDevice::MixerChannel(int channel) const {
  auto it = channels_.find(channel);
  return it == channels_.end() ? -1 : it->second;
}

void MixerAudioDevice::Play(int channel, const AudioClip& clip, float volume, bool loop) {
  int mixer = MixerChannel(channel);
  if (mixer < 0) return;
  // Halted before the lookup, so the old sound ends even when the new one cannot be had.
  Mix_HaltChannel(mixer);
  Mix_Chunk* chunk = Chunk(clip.key, loop);
  if (!chunk) return;
  Mix_Volume(mixer, MixVolume(volume));
  Mix_PlayChannel(mixer, chunk, loop ? -1 : 0);
}

void MixerAudioDevice::Stop(int channel) {
  int mixer = MixerChannel(channel);
  if (mixer >= 0) Mix_HaltChannel(mixer);
}

void MixerAudioDevice::SetVolume(int channel, float volume) {
  int mixer = MixerChannel(channel);
  if (mixer >= 0) Mix_Volume(mixer, MixVolume(volume));
}

bool MixerAudioDevice::IsPlaying(int channel) const {
  int mixer = MixerChannel(channel);
  return mixer >= 0 && Mix_Playing(mixer) != 0;
}

void MixerAudioDevice::PlayOneShot(const AudioClip& clip, float volume) {
  Mix_Chunk* chunk = Chunk(clip.key, false);
  if (!chunk) return;
  int mixer = Mix_GroupAvailable(kOneShotGroup);
  // With all sixteen busy, the one-shot that has played longest gives way to the new one.
  if (mixer < 0) mixer = Mix_GroupOldest(kOneShotGroup);
  if (mixer < 0) return;
  Mix_HaltChannel(mixer);
  Mix_Volume(mixer, MixVolume(volume));  // before it starts, so no buffer plays at the old volume
  Mix_PlayChannel(mixer, chunk, 0);
}

float MixerAudioDevice::Prepare(const std::string& key, bool loop) {
  // Remembered for later calls: a Play of this key without looping then still gets the tune, not
  // the effect.
  if (loop) musicKeys_.insert(key);
  Mix_Chunk* chunk = Chunk(key, loop);
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  if (!chunk || !Mix_QuerySpec(&frequency, &format, &channels) || frequency <= 0 || channels <= 0) return 0;
  // The chunk is already in the device's format, so its byte length gives the time: 16-bit stereo
  // has 4 bytes a frame, and 176400 bytes at 44100 Hz last 1 second.
  int bytesPerFrame = SDL_AUDIO_BITSIZE(format) / 8 * channels;
  return static_cast<float>(chunk->alen) / (static_cast<float>(bytesPerFrame) * frequency);
}

bool MixerAudioDevice::FromFile(const std::string& key) const {
  auto it = files_.find(key);
  return it != files_.end() && it->second != nullptr;
}

Mix_Chunk* MixerAudioDevice::Chunk(const std::string& key, bool loop) {
  auto file = files_.find(key);
  if (file == files_.end()) {
    Mix_Chunk* chunk = nullptr;
    if (!dataDir_.empty() && !key.empty()) {
      // An .ogg wins over a .wav; one that fails to load is logged and the .wav is tried next.
      for (const char* ext : {".ogg", ".wav"}) {
        std::filesystem::path path = std::filesystem::path(dataDir_) / "audio" / (key + ext);
        std::error_code ec;
        if (!std::filesystem::is_regular_file(path, ec)) continue;
        chunk = Mix_LoadWAV(path.string().c_str());
        if (chunk) break;
        Log::Warning("cannot load sound " + path.string() + ": " + Mix_GetError());
      }
    }
    // A miss is stored as null too, so the disk is searched once per key and a file added later
    // goes unnoticed.
    file = files_.emplace(key, chunk).first;
  }
  if (file->second) return file->second;

  bool music = loop || musicKeys_.count(key) > 0;
  auto key2 = std::make_pair(key, music);
  auto it = synth_.find(key2);
  if (it != synth_.end()) return it->second;
  PcmSound sound = music ? SynthSound::Music(key, kSampleRate) : SynthSound::Effect(key, kSampleRate);
  std::vector<uint8_t> wav = SynthSound::ToWav(sound);
  // The loader decodes into memory of its own, so the local buffer may go afterwards; the final 1
  // makes it close the stream.
  Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
  // A failure is not cached, so the next request synthesises the sound again.
  if (!chunk) return nullptr;
  synth_.emplace(key2, chunk);
  return chunk;
}

}  // namespace korvath
