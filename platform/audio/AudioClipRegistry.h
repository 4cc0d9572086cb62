#pragma once

#include <map>
#include <string>

#include "platform/audio/AudioClip.h"

namespace korvath {

// The clips of the scene by key. The host adds them with their lengths (from the sound files or
// the synthesised stand-ins).
class AudioClipRegistry {
 public:
  // Adding a key again replaces its clip; holders of the old clip keep it.
  AudioClipPtr Add(const std::string& key, float length);
  AudioClipPtr Find(const std::string& key) const;  // none when the key is unknown

 private:
  std::map<std::string, AudioClipPtr> clips_;
};

}  // namespace korvath
