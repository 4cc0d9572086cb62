/*
 * Plays sounds and music through an AudioManager built in a PresentationScene and reads the
 * outcome from the scene's audio device, which lists audible sounds and counts starts per clip
 * key. Effects are checked for their volume, for the short time in which a repeated clip is
 * refused, and for the effects switch. Music is checked for the order of its playlist, the volume
 * of its tracks and the later checks that move on from a track. The tests step time themselves
 * through the scene's host, so calls made without a run in between fall on the same moment.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "presentation/IUserFlags.h"
#include "tests/presentation/PresentationScene.h"

using namespace korvath;
using namespace korvath::presentationtest;

namespace {

// Length is in seconds. The stall test passes 2 so that a track ends within its run; the tests
// that keep 30 do not step time at all.
AudioClipPtr Track(const char* name, float length = 30) {
  return std::make_shared<const AudioClip>(AudioClip{name, length});
}

class FakeFlags : public IUserFlags {
 public:
  bool isLoaded = false;
  // One entry per call in call order, "+" for added and "-" for removed, so a single comparison
  // covers both what was written and when.
  std::vector<std::string> writes;
  bool loaded() const override { return isLoaded; }
  void AddFlag(const std::string& flag) override { writes.push_back("+" + flag); }
  void RemoveFlag(const std::string& flag) override { writes.push_back("-" + flag); }
};

class AudioManagerTest : public ::testing::Test {
 protected:
  PresentationScene scene;

  // Gives "" when the source is silent, so comparing with "" asserts that no music plays. The clip
  // is read only while the source plays.
  std::string Playing(AudioManager* audio) const {
    return audio->musicSource->isPlaying() ? audio->musicSource->clip()->key : "";
  }
  // Looks at channel 0 and returns the first match. The -1 equals no expected volume, so a sound
  // that did not start fails the comparison.
  float OneShotVolume(const std::string& key) const {
    for (const AudibleSound& sound : scene.audioDevice.Audible())
      if (sound.key == key && sound.channel == 0) return sound.volume;
    return -1;
  }
};

TEST_F(AudioManagerTest, EffectsPlayAtTheirOwnVolumes) {
  AudioManager* audio = scene.MakeAudio();
  struct Case {
    AudioClipPtr clip;
    float volume;
  };
  // The manager has no field for this clip; the last row expects it at full volume.
  AudioClipPtr own = Track("burst", 1);
  const Case cases[] = {
      {audio->clipClick, 0.6f},       {audio->clipSwoosh, 0.15f},     {audio->clipBuild, 0.4f},
      {audio->clipDamageNormal, 0.3f}, {audio->clipDamageBigger, 0.25f}, {audio->clipDamageDeath, 0.2f},
      {audio->clipButton, 0.3f},      {audio->clipCoins, 0.5f},       {audio->clipPoints, 0.8f},
      {audio->clipTrumpetFanfare, 0.8f}, {audio->clipDeal, 1},        {audio->clipThump2, 1},
      {own, 1},
  };
  // Time does not move in this loop, so earlier sounds may still be audible. The lookup works
  // because each case has a key of its own.
  for (const Case& c : cases) {
    audio->PlayEffect(c.clip);
    EXPECT_FLOAT_EQ(OneShotVolume(c.clip->key), c.volume) << c.clip->key;
  }
  audio->PlayEffect(nullptr);  // a missing clip is no error
}

TEST_F(AudioManagerTest, BusyClipsAreDroppedForAMomentAndOthersOverlap) {
  AudioManager* audio = scene.MakeAudio();
  // Ten requests at one moment give one start for coins, while deal starts all three times. Coins
  // is still refused 0.1 s later and accepted after about 0.2 s, so the block ends somewhere
  // between the two.
  for (int i = 0; i < 10; ++i) audio->PlayEffect(audio->clipCoins);
  audio->PlayEffect(audio->clipSwoosh);
  for (int i = 0; i < 3; ++i) audio->PlayEffect(audio->clipDeal);
  EXPECT_EQ(scene.audioDevice.Starts("coins"), 1);
  EXPECT_EQ(scene.audioDevice.Starts("swoosh"), 1);
  EXPECT_EQ(scene.audioDevice.Starts("deal"), 3);
  scene.host.RunSeconds(0.1);
  audio->PlayEffect(audio->clipCoins);
  EXPECT_EQ(scene.audioDevice.Starts("coins"), 1);
  scene.host.RunSeconds(0.1);
  audio->PlayEffect(audio->clipCoins);
  EXPECT_EQ(scene.audioDevice.Starts("coins"), 2);
}

TEST_F(AudioManagerTest, WithEffectsOffNothingPlaysButAWarningCanStillStop) {
  AudioManager* audio = scene.MakeAudio();
  audio->StartWarningEffect();
  audio->StartWarningEffect();  // already playing: left alone
  EXPECT_EQ(scene.audioDevice.Starts("warning"), 1);
  EXPECT_FLOAT_EQ(audio->warningSource->volume(), 0.7f);
  audio->SetEffectsEnabled(false);
  audio->PlayEffect(audio->clipClick);
  EXPECT_EQ(scene.audioDevice.Starts("click"), 0);
  // Stopping has to work with effects switched off. The start that follows is refused, so the
  // count stays at the 1 from the first start.
  audio->StopWarningEffect();
  EXPECT_FALSE(audio->warningSource->isPlaying());
  audio->StartWarningEffect();
  EXPECT_EQ(scene.audioDevice.Starts("warning"), 1);
}

TEST_F(AudioManagerTest, ThePlaylistCyclesInAFixedShuffledOrder) {
  AudioManager* audio = scene.MakeAudio({Track("ladyofthelake"), Track("pirateship"), Track("harbour")});
  std::vector<std::string> order;
  // The order is read back from the manager because the list may have been shuffled; the test then
  // expects whatever order came out.
  for (const AudioClipPtr& clip : audio->_musicClips) order.push_back(clip->key);
  ASSERT_EQ(order.size(), 3u);

  audio->StartMusic();
  EXPECT_EQ(Playing(audio), order[0]);  // the source's clip is not in the list: the first
  // Expects order[1], order[2] and then order[0]: the third step wraps round to the beginning.
  for (size_t i = 1; i <= 3; ++i) {
    audio->StopMusic();
    audio->StartMusic();  // off and on again: the next track, not the interrupted one
    EXPECT_EQ(Playing(audio), order[i % 3]);
  }
  EXPECT_TRUE(audio->_musicShouldBePlaying);
}

TEST_F(AudioManagerTest, NamedTracksSetTheVolumeAndOthersKeepIt) {
  AudioManager* audio = scene.MakeAudio();
  // Setting the list directly keeps the order written here, so the loop below can expect the
  // tracks one after the other.
  audio->_musicClips = {Track("pirateship"), Track("harbour"), Track("piratesadventure"), Track("ladyofthelake")};
  // The order of the rows matters: harbour has no volume of its own, and its 0.1 is what
  // pirateship left behind.
  const std::pair<const char*, float> expected[] = {
      {"pirateship", 0.1f}, {"harbour", 0.1f}, {"piratesadventure", 0.15f}, {"ladyofthelake", 0.25f}};
  for (const auto& [track, volume] : expected) {
    audio->StopMusic();
    audio->StartMusic();
    EXPECT_EQ(Playing(audio), track);
    EXPECT_FLOAT_EQ(audio->musicSource->volume(), volume) << track;
  }
}

TEST_F(AudioManagerTest, AStalledTrackIsFollowedByTheNext) {
  AudioManager* audio = scene.MakeAudio();
  audio->_musicClips = {Track("one", 2), Track("two", 2)};
  audio->StartMusic();
  EXPECT_EQ(Playing(audio), "one");
  scene.host.RunSeconds(7.2);  // looked at after the track's length, and again 5 s later
  EXPECT_EQ(Playing(audio), "two");
  audio->StopMusic();
  // Track two began near 7 s, so its checks would fall near 9 s and 14 s. Running on to 15.2 s
  // passes both, and neither may start the music again.
  scene.host.RunSeconds(8);
  EXPECT_EQ(Playing(audio), "");  // not wanted: the checks leave it
}

TEST_F(AudioManagerTest, WithoutTracksMusicIsOnlyWanted) {
  AudioManager* audio = scene.MakeAudio();
  audio->StartMusic();
  EXPECT_TRUE(audio->_musicShouldBePlaying);
  EXPECT_FALSE(audio->musicSource->isPlaying());
  audio->PlayEffect(audio->clipPoints);
  EXPECT_EQ(scene.audioDevice.Starts("points"), 1);
}

TEST_F(AudioManagerTest, SwitchesWriteTheUserFlagsOnlyOnceTheProfileIsLoaded) {
  AudioManager* audio = scene.MakeAudio({Track("harbour")});
  FakeFlags flags;
  PresentationSeams::userFlags = &flags;
  audio->SetMusicEnabled(false);
  audio->SetEffectsEnabled(false);
  // The profile is not loaded yet: the switches change the manager's state but write no flag.
  EXPECT_TRUE(flags.writes.empty());
  EXPECT_FALSE(audio->musicEnabled());

  flags.isLoaded = true;
  audio->SetMusicEnabled(false);
  audio->SetEffectsEnabled(true);
  audio->SetMusicEnabled(true);
  // The flags are negative, so switching on removes one. Music was already off when it was
  // switched off again, yet "+NoMusic" is expected: a write follows the call, not a change of
  // state.
  EXPECT_EQ(flags.writes, (std::vector<std::string>{"+NoMusic", "-NoSFX", "-NoMusic"}));
  EXPECT_FALSE(audio->musicSource->isPlaying());  // a switch alone starts nothing

  flags.writes.clear();
  // Taking over the user's settings must not write them back, even with the profile loaded. With
  // both on it also starts the music, which the switch alone did not.
  audio->InitFromUserData(false, false);
  EXPECT_TRUE(flags.writes.empty());
  EXPECT_FALSE(audio->musicEnabled());
  EXPECT_FALSE(audio->effectsEnabled());
  audio->InitFromUserData(true, true);
  EXPECT_EQ(Playing(audio), "harbour");
  audio->SetMusicEnabled(false);
  // Playback and the wish for music are asserted after this check, which brings both in line with
  // the switch.
  audio->CheckAndStartOrStopMusic();
  EXPECT_FALSE(audio->musicSource->isPlaying());
  EXPECT_FALSE(audio->_musicShouldBePlaying);
}

}  // namespace
