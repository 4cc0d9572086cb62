/*
 * Each enabling before the sprites are set queues an end-of-frame callback; the flag is tested
 * again inside it, so two enablings in one frame assign the sprites once.
 */
#include "presentation/ImageSetup.h"

#include "platform/ui/Image.h"
#include "presentation/SpriteReferences.h"

namespace korvath {

void ImageSetup::OnEnable() {
  if (_setupDone) return;
  Ref<ImageSetup> self(this);
  EndOfFrame([self] {
    if (!self || self->_setupDone) return;
    for (const ImageSpriteKeyData& entry : self->imagesToSetup)
      if (entry.image) SpriteReferences::SetSprite(entry.spriteKey, *entry.image);
    self->_setupDone = true;
  });
}

}  // namespace korvath
