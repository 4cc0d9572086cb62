/*
 * Plays effects, the warning sound and the music through three audio sources, and starts nothing
 * while the matching switch is off. Music runs as a chain: StartMusic picks the next clip and
 * schedules a stall check for its length, and that check calls StartMusic again once the source
 * has gone quiet. _musicShouldBePlaying tells a track that ended by itself from one that was
 * stopped on purpose.
 */
#include "presentation/AudioManager.h"

#include <algorithm>
#include <string>

#include "engine/GameEngine.h"
#include "platform/audio/AudioSource.h"
#include "platform/runtime/Log.h"
#include "presentation/IUserFlags.h"
#include "presentation/PresentationSeams.h"

namespace korvath {

AudioManager::AudioManager() { instance = this; }

AudioManager::~AudioManager() {
  // A newer manager may already have taken over instance, so only the current holder clears it.
  if (instance == this) instance = nullptr;
}

void AudioManager::Start() {
  _oneAtATimeClips = {clipSwoosh, clipBuild, clipCoins};
  if (directlyIncludedMusic.empty()) return;
  // Shuffling comes before the copy, because _musicClips fixes the order in which tracks are
  // played.
  GameEngine::Shuffle(directlyIncludedMusic, false);
  _musicClips.insert(_musicClips.end(), directlyIncludedMusic.begin(), directlyIncludedMusic.end());
  // StartMusic may have been called while the playlist was still empty; it then only recorded the
  // wish, which is met here.
  if (_musicShouldBePlaying) StartMusic();
}

bool AudioManager::Contains(const std::vector<AudioClipPtr>& list, const AudioClipPtr& clip) {
  return std::find(list.begin(), list.end(), clip) != list.end();
}

// Compares the clip with this object's own fields, so a clip assigned to two fields gets the
// volume of the earlier row, and an unlisted one plays at 1.
float AudioManager::EffectVolume(const AudioClipPtr& clip) const {
  const std::pair<const AudioClipPtr*, float> table[] = {
      {&clipClick, 0.6f},        {&clipSwoosh, 0.15f},      {&clipBuild, 0.4f},  {&clipDamageNormal, 0.3f},
      {&clipDamageBigger, 0.25f}, {&clipDamageDeath, 0.2f}, {&clipButton, 0.3f}, {&clipCoins, 0.5f},
      {&clipPoints, 0.8f},       {&clipTrumpetFanfare, 0.8f},
  };
  for (const auto& [field, volume] : table)
    if (*field == clip) return volume;
  return 1;
}

void AudioManager::PlayEffect(const AudioClipPtr& clip) {
  if (!_effectsEnabled) return;
  bool oneAtATime = Contains(_oneAtATimeClips, clip);
  // A second clipCoins within 0.15 s of the first is dropped, while clipClick may overlap itself
  // freely.
  if (oneAtATime && Contains(_currentlyPlaying, clip)) return;
  float volume = EffectVolume(clip);
  if (!clip) return;
  if (effectsSource) effectsSource->PlayOneShot(clip, volume);
  if (oneAtATime) {
    _currentlyPlaying.push_back(clip);
    Invoke(ONE_AT_A_TIME_SECONDS, [this, clip] {
      auto it = std::find(_currentlyPlaying.begin(), _currentlyPlaying.end(), clip);
      if (it != _currentlyPlaying.end()) _currentlyPlaying.erase(it);
    });
  }
}

void AudioManager::StartWarningEffect() {
  if (!_effectsEnabled || !warningSource || warningSource->isPlaying()) return;
  warningSource->SetVolume(WARNING_VOLUME);
  warningSource->SetClip(clipWarning);
  warningSource->Play();
}

void AudioManager::StopWarningEffect() {
  if (warningSource && warningSource->isPlaying()) warningSource->Stop();
}

void AudioManager::StartMusic() {
  if (!_musicEnabled) return;
  _musicShouldBePlaying = true;
  if (!musicSource || musicSource->isPlaying() || _musicClips.empty()) return;
  auto current = std::find(_musicClips.begin(), _musicClips.end(), musicSource->clip());
  // Moves on from the clip last set on the source: with three clips, index 1 leads to 2, and 2
  // gives 3, which wraps to 0. A clip outside the playlist starts at 0.
  size_t index = current == _musicClips.end() ? 0 : static_cast<size_t>(current - _musicClips.begin()) + 1;
  if (index >= _musicClips.size()) index = 0;
  const AudioClipPtr& track = _musicClips[index];
  musicSource->SetClip(track);
  Log::Debug("music track " + std::to_string(index));
  if (track) {
    const std::string& name = track->key;
    if (name == "piratesmisadventure" || name == "piratesadventure") musicSource->SetVolume(0.15f);
    else if (name == "ladyofthelake") musicSource->SetVolume(0.25f);
    else if (name == "pirateship") musicSource->SetVolume(0.1f);
  }
  musicSource->Play();
  StartStallCheck(track ? track->length : 0);
}

bool AudioManager::MusicStalled() const {
  return _musicShouldBePlaying && musicSource && !musicSource->isPlaying();
}

// Looks once when the track should be over and again about five seconds later, so a 120 s track
// still playing at the first look is checked again at 125 s.
void AudioManager::StartStallCheck(float trackLength) {
  Invoke(trackLength, [this] {
    auto lastLook = [this] {
      Invoke(5, [this] {
        if (MusicStalled()) StartMusic();
      });
    };
    if (MusicStalled()) {
      StartMusic();
      NextFrame(lastLook);
    } else {
      lastLook();
    }
  });
}

void AudioManager::StopMusic() {
  // Cleared so that stall checks still pending don't take the silence for a finished track and
  // start the next one.
  _musicShouldBePlaying = false;
  if (musicSource && musicSource->isPlaying()) musicSource->Stop();
}

void AudioManager::CheckAndStartOrStopMusic() {
  if (_musicEnabled) StartMusic();
  else StopMusic();
}

void AudioManager::WriteFlag(const char* flag, bool switchOn) {
  IUserFlags* flags = PresentationSeams::userFlags;
  if (!flags || !flags->loaded()) return;
  // The flags are negative: "NoMusic" is present while music is off, so switching on removes it.
  if (switchOn) flags->RemoveFlag(flag);
  else flags->AddFlag(flag);
}

// Leaves the current track alone; CheckAndStartOrStopMusic is what applies the new switch to
// playback.
void AudioManager::SetMusicEnabled(bool enabled) {
  _musicEnabled = enabled;
  WriteFlag("NoMusic", enabled);
}

void AudioManager::SetEffectsEnabled(bool enabled) {
  _effectsEnabled = enabled;
  WriteFlag("NoSFX", enabled);
}

void AudioManager::InitFromUserData(bool musicOn, bool sfxOn) {
  _musicEnabled = musicOn;
  _effectsEnabled = sfxOn;
  CheckAndStartOrStopMusic();
}

}  // namespace korvath
