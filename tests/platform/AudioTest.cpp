/*
 * Plays clips through an AudioSource on a silent device that records what would be heard, and
 * moves time by running the host's frames. The source reaches the device through the one current
 * device, so the fixture sets that before it makes the source. What sounds is read in two ways:
 * from the source, which reports its main clip, and from the device, which lists each audible
 * sound and counts starts by clip name.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/audio/AudioClipRegistry.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SilentAudioDevice.h"
#include "platform/host/HeadlessHost.h"

using namespace korvath;

namespace {

class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    IAudioDevice::SetCurrent(device.get());
    source = host.runtime().CreateObject("sound")->AddComponent<AudioSource>();
    song = clips.Add("song", 2.0f);
    coin = clips.Add("clipCoins", 0.5f);
  }

  HeadlessHost host{4};  // quarter seconds: exact on the clock
  // Held by pointer so that a test can destroy the device while the source lives on.
  std::unique_ptr<SilentAudioDevice> device = std::make_unique<SilentAudioDevice>(host.clock());
  AudioClipRegistry clips;
  AudioSource* source = nullptr;
  AudioClipPtr song, coin;
};

TEST_F(AudioTest, RegistryFindsClipsByKey) {
  EXPECT_EQ(clips.Find("song"), song);
  EXPECT_FLOAT_EQ(clips.Find("song")->length, 2.0f);
  EXPECT_EQ(clips.Find("missing"), nullptr);
}

TEST_F(AudioTest, ClipPlaysForItsLengthOnTheClock) {
  source->SetClip(song);
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  host.RunSeconds(1.75);
  EXPECT_TRUE(source->isPlaying());
  // At exactly 2.0 seconds the clip is over; its end does not count as playing.
  host.RunSeconds(0.25);
  EXPECT_FALSE(source->isPlaying());

  source->Play();  // starts again from the beginning
  host.RunSeconds(1.5);
  EXPECT_TRUE(source->isPlaying());
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(device->Starts("song"), 2);
}

TEST_F(AudioTest, LoopPlaysUntilStoppedAndVolumeFollows) {
  source->SetClip(song);
  source->SetLoop(true);
  source->SetVolume(0.5f);
  source->Play();
  // Fifteen times the clip's length, so it would have ended long ago without the loop.
  host.RunSeconds(30);
  EXPECT_TRUE(source->isPlaying());
  // Reaches the sound already playing, with no new Play.
  source->SetVolume(0.25f);
  ASSERT_EQ(device->Audible().size(), 1u);
  EXPECT_FLOAT_EQ(device->Audible()[0].volume, 0.25f);
  source->SetClip(coin);  // a new clip stops the old one
  EXPECT_FALSE(source->isPlaying());
}

// The scale multiplies the source's volume: 0.8 x 0.5 = 0.4, and 0.8 when no scale is given. The
// shots start at 0 and 0.25 and last half a second each, so at 0.5 only the second is left.
TEST_F(AudioTest, OneShotsOverlapAtScaledVolumeAndLeaveIsPlayingAlone) {
  source->SetVolume(0.8f);
  source->PlayOneShot(coin, 0.5f);
  host.RunSeconds(0.25);
  source->PlayOneShot(coin);
  source->PlayOneShot(nullptr);  // a missing clip plays nothing
  EXPECT_FALSE(source->isPlaying());
  auto audible = device->Audible();
  ASSERT_EQ(audible.size(), 2u);
  EXPECT_FLOAT_EQ(audible[0].volume, 0.4f);
  EXPECT_FLOAT_EQ(audible[1].volume, 0.8f);
  host.RunSeconds(0.25);  // the first has ended, the second still sounds
  ASSERT_EQ(device->Audible().size(), 1u);
  EXPECT_DOUBLE_EQ(device->Audible()[0].startedAt, 0.25);
  EXPECT_EQ(device->Starts("clipCoins"), 2);
}

TEST_F(AudioTest, DisabledOrDestroyedSourceFallsSilent) {
  source->SetClip(song);
  source->SetLoop(true);
  source->Play();
  source->gameObject().SetActive(false);
  EXPECT_TRUE(device->Audible().empty());
  source->Play();  // refused while inactive
  EXPECT_TRUE(device->Audible().empty());

  source->gameObject().SetActive(true);
  source->Play();
  // The source is gone with its object after the next frame, so from there on only the device may
  // be asked.
  host.runtime().Destroy(&source->gameObject());
  host.RunFrame();
  EXPECT_TRUE(device->Audible().empty());
}

TEST_F(AudioTest, WithoutDeviceEverythingIsSilent) {
  source->SetClip(song);
  source->Play();
  // The clip is still playing at this point, so the source has to cope with a device that vanishes
  // under it.
  device.reset();  // a destroyed device stops being current
  EXPECT_EQ(IAudioDevice::Current(), nullptr);
  EXPECT_FALSE(source->isPlaying());
  source->Play();
  source->PlayOneShot(coin);
  EXPECT_FALSE(source->isPlaying());

  SilentAudioDevice fresh(host.clock());  // a new device gets its own channel
  IAudioDevice::SetCurrent(&fresh);
  // Neither the sound of the old device nor the Play made without one carries over.
  EXPECT_FALSE(source->isPlaying());
  source->Play();
  EXPECT_TRUE(source->isPlaying());
}

}  // namespace
