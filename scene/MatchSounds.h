#pragma once

#include <functional>
#include <string>

#include "platform/audio/AudioClip.h"

namespace korvath {

class AudioManager;

// The sound keys the match plays, one per clip of the audio manager.
class MatchSounds {
 public:
  // Gives each clip of the manager the clip made for its key.
  static void Assign(AudioManager& audio, const std::function<AudioClipPtr(const std::string& key)>& make);
};

}  // namespace korvath
