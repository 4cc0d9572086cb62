/*
 * Maps keys to shared, immutable clips, so repeated lookups of a key return the same object.
 */
#include "platform/audio/AudioClipRegistry.h"

namespace korvath {

AudioClipPtr AudioClipRegistry::Add(const std::string& key, float length) {
  // A negative or NaN length becomes 0.
  auto clip = std::make_shared<const AudioClip>(AudioClip{key, length > 0 ? length : 0});
  clips_[key] = clip;
  return clip;
}

AudioClipPtr AudioClipRegistry::Find(const std::string& key) const {
  auto it = clips_.find(key);
  return it == clips_.end() ? nullptr : it->second;
}

}  // namespace korvath
