#pragma once

#include <memory>
#include <string>

namespace korvath {

// A sound by key. Clips are shared and compared by identity; the device finds the samples by key.
struct AudioClip {
  std::string key;
  float length = 0;  // seconds
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace korvath
