#pragma once

#include <vector>

#include "engine/MatchContext.h"
#include "platform/audio/AudioClip.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace korvath {

class AudioSource;

// The scene's one sound component: effects as one-shots, a looping shuffled playlist, the
// turn timer's warning, and the music and effects switches kept in step with the user's flags
// "NoMusic" and "NoSFX". A switched-off sound, a missing clip or a busy clip is simply not played.
class AudioManager : public Component {
 public:
  static constexpr InContext<&MatchContext::audioManager> instance{};  // the last one made

  Ref<AudioSource> effectsSource;
  Ref<AudioSource> musicSource;
  Ref<AudioSource> warningSource;
  AudioClipPtr clipDeal;
  AudioClipPtr clipClick;
  AudioClipPtr clipSwoosh;
  AudioClipPtr clipCoins;
  AudioClipPtr clipDamageNormal;
  AudioClipPtr clipDamageBigger;
  AudioClipPtr clipDamageDeath;
  AudioClipPtr clipPoints;
  AudioClipPtr clipBuild;
  AudioClipPtr clipButton;
  AudioClipPtr clipThump2;
  AudioClipPtr clipTrumpetFanfare;
  AudioClipPtr clipWarning;
  std::vector<AudioClipPtr> _musicClips;  // the playlist actually cycled
  bool _musicShouldBePlaying = false;
  std::vector<AudioClipPtr> _currentlyPlaying;  // one-at-a-time clips started within 0.15 s
  std::vector<AudioClipPtr> _oneAtATimeClips;
  std::vector<AudioClipPtr> directlyIncludedMusic;  // set on the scene

  static constexpr float ONE_AT_A_TIME_SECONDS = 0.15f;
  static constexpr float WARNING_VOLUME = 0.7f;

  AudioManager();
  ~AudioManager() override;
  void Start() override;

  void PlayEffect(const AudioClipPtr& clip);
  void StartWarningEffect();
  void StopWarningEffect();
  void StartMusic();
  void StopMusic();
  void CheckAndStartOrStopMusic();

  bool musicEnabled() const { return _musicEnabled; }
  void SetMusicEnabled(bool enabled);  // writes "NoMusic" while the profile is loaded
  bool effectsEnabled() const { return _effectsEnabled; }
  void SetEffectsEnabled(bool enabled);  // writes "NoSFX" while the profile is loaded
  // From the saved profile: sets both switches without writing flags, then starts or stops music.
  void InitFromUserData(bool musicOn, bool sfxOn);

  float EffectVolume(const AudioClipPtr& clip) const;

 private:
  static bool Contains(const std::vector<AudioClipPtr>& list, const AudioClipPtr& clip);
  static void WriteFlag(const char* flag, bool switchOn);
  void StartStallCheck(float trackLength);
  bool MusicStalled() const;

  bool _musicEnabled = true;
  bool _effectsEnabled = true;
};

}  // namespace korvath
