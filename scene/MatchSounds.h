#pragma once

#include <functional>
#include <string>

#include "platform/audio/AudioClip.h"

namespace korvath {

class AudioManager;

// The sound keys the match plays, one per clip of the audio manager, and its music: three tunes
// of our own (synthesised by the desktop host when no file has them).
class MatchSounds {
 public:
  static constexpr const char* MUSIC[] = {"korvathMarch", "korvathEmbers", "korvathMarket"};
  static constexpr float MUSIC_VOLUME = 0.35f;  // under the effects

  // Gives each clip of the manager the clip made for its key.
  static void Assign(AudioManager& audio, const std::function<AudioClipPtr(const std::string& key)>& make);
  // The playlist, one clip per track.
  static void AssignMusic(AudioManager& audio, const std::function<AudioClipPtr(const std::string& key)>& make);
};

}  // namespace korvath
