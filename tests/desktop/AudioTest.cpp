/*
 * Checks where the desktop host's sounds come from and how they play, using real time because
 * playback runs apart from the test's own loop. One test gives the host a data folder with a
 * single sound file and expects synthesised sound for the other keys. The other makes the audio
 * driver fail and expects clips and sources to keep working without a device.
 */
#include <SDL.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "DesktopTestSupport.h"
#include "platform/audio/AudioSource.h"
#include "platform/desktop/MixerAudioDevice.h"
#include "platform/desktop/SynthSound.h"

using namespace korvath;
using namespace korvath::test;

namespace {

void WriteWav(const std::filesystem::path& file, double seconds) {
  PcmSound sound;
  // Rate times seconds gives the sample count, so the clip's length can be checked against the
  // seconds asked for.
  sound.samples.assign(static_cast<size_t>(seconds * sound.sampleRate), 1000);
  std::vector<uint8_t> wav = SynthSound::ToWav(sound);
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
}

bool StopsWithin(const AudioSource& source, double seconds) {
  // The steady clock keeps the limit right even if the system time is changed meanwhile.
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end) {
    if (!source.isPlaying()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

}  // namespace

TEST(AudioTest, EveryKeyPlaysAFileOrASynthesisedSound) {
  TempDir data;
  std::filesystem::create_directories(data.path() / "audio");
  // The file's name without its extension is the sound's key, looked up in the audio folder of
  // dataDir.
  WriteWav(data.path() / "audio" / "clipCoins.wav", 0.5);
  DesktopOptions options;
  options.dataDir = data.path();
  auto host = MakeHost(options);
  ASSERT_TRUE(host);
  ASSERT_TRUE(host->hasSoundDevice());  // the dummy driver counts as a device

  AudioClipPtr coins = host->AddSound("clipCoins");
  EXPECT_NEAR(coins->length, 0.5f, 0.01f);
  AudioClipPtr deal = host->AddSound("clipDeal");
  EXPECT_NEAR(deal->length, SynthSound::Effect("clipDeal").Seconds(), 0.01);
  AudioClipPtr music = host->AddSound("musicMenu", true);
  EXPECT_GT(music->length, 3);
  EXPECT_EQ(host->audioClips().Find("clipDeal"), deal);
  ASSERT_TRUE(host->mixer());
  EXPECT_TRUE(host->mixer()->FromFile("clipCoins"));
  EXPECT_FALSE(host->mixer()->FromFile("clipDeal"));

  AudioSource* effect = host->runtime().CreateObject("Sfx")->AddComponent<AudioSource>();
  effect->SetClip(deal);
  effect->SetVolume(0.4f);
  effect->Play();
  EXPECT_TRUE(effect->isPlaying());
  EXPECT_TRUE(StopsWithin(*effect, 3));  // a short blip ends by itself

  AudioSource* loop = host->runtime().CreateObject("Music")->AddComponent<AudioSource>();
  loop->SetClip(music);
  loop->SetLoop(true);
  loop->Play();
  // The surplus one-shots must not take the channel of the looping music.
  for (int i = 0; i < 40; ++i) effect->PlayOneShot(coins, 0.5f);  // more than the one-shot channels
  EXPECT_TRUE(loop->isPlaying());
  loop->Stop();
  EXPECT_FALSE(loop->isPlaying());
}

TEST(AudioTest, NoSoundDeviceFallsBackToSilence) {
  UseHeadlessDrivers();
  // SDL_getenv returns null for an unset variable, which a std::string can't be built from. The
  // copy also outlives the setenv below.
  std::string previous = SDL_getenv("SDL_AUDIODRIVER") ? SDL_getenv("SDL_AUDIODRIVER") : "";
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  DesktopOptions options;
  auto host = MakeHost(options);
  // Put back before the first assertion, because a failing ASSERT returns at once and would leave
  // the bad driver name to later tests.
  setenv("SDL_AUDIODRIVER", previous.c_str(), 1);
  ASSERT_TRUE(host);
  EXPECT_FALSE(host->hasSoundDevice());
  AudioClipPtr clip = host->AddSound("clipClick");
  EXPECT_GT(clip->length, 0.1f);  // the stand-in's length, so sources still time their sounds
  AudioSource* source = host->runtime().CreateObject("Sfx")->AddComponent<AudioSource>();
  source->SetClip(clip);
  source->Play();
  EXPECT_TRUE(source->isPlaying());
}
