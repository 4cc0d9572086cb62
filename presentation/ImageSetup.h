#pragma once

#include <string>
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace korvath {

class Image;

// Sets the sprites of listed images by key at the end of the frame it is first enabled in, once.
class ImageSetup : public Component {
 public:
  struct ImageSpriteKeyData {
    Ref<Image> image;
    std::string spriteKey;
  };
  std::vector<ImageSpriteKeyData> imagesToSetup;
  bool _setupDone = false;

  void OnEnable() override;
};

}  // namespace korvath
