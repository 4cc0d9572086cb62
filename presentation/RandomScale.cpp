/*
 * Works out one scale for the canvas and one for sprites, measuring the screen against a 1280 by
 * 720 layout. SetScale keeps the first and passes the second to SpriteReferences; a settings
 * slider can later replace the canvas scale alone, until SetScale runs again.
 */
#include "presentation/RandomScale.h"

#include <cmath>
#include <string>

#include "platform/runtime/Log.h"
#include "platform/ui/Slider.h"
#include "presentation/PresentationSeams.h"
#include "presentation/SpriteReferences.h"

namespace korvath {

float RandomScale::ScaleFactorFor(SCALE_TYPE type, Vec2 pixelSize) {
  float h = pixelSize.y / 720, w = pixelSize.x / 1280;
  switch (type) {
    // The smaller ratio lets the layout fit in both directions.
    case SCALE_TYPE::EXACT: return std::min(h, w);
    // Rounds down to a tenth so the layout still fits: 1920 by 1000 gives min(1.389, 1.5), so 1.3.
    case SCALE_TYPE::CLOSEST_10: return std::floor(std::min(h, w) * 10) / 10;
    case SCALE_TYPE::DESIGNED: return DESIGNED_SCALE;
  }
  return 0;
}

void RandomScale::SetScale() {
  canvasScaleFactor = GetScaleFactor(canvasScaleType);
  float spriteScale = GetScaleFactor(assetsScaleType);
  if (SpriteReferences::instance) SpriteReferences::instance->scaleFactor = spriteScale;
  Log::Debug(std::to_string(canvasPixelSize.x) + " " + std::to_string(canvasPixelSize.y) + " " +
             std::to_string(static_cast<int>(canvasPixelSize.x)) + "x" + std::to_string(static_cast<int>(canvasPixelSize.y)) +
             " " + std::to_string(screenDpi) + " " + "false " + std::to_string(canvasPixelSize.y) + " " +
             std::to_string(canvasScaleFactor) + " " + std::to_string(spriteScale));
}

void RandomScale::OnSliderChange() {
  if (!PresentationSeams::scaleSliders) return;
  for (Slider* slider : PresentationSeams::scaleSliders())
    if (slider && slider->gameObject().activeInHierarchy()) {
      // The first active slider decides; with none active the scale stays as it was.
      canvasScaleFactor = slider->value();
      return;
    }
}

}  // namespace korvath
