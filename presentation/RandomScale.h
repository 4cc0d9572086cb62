#pragma once

#include "platform/runtime/Component.h"
#include "platform/runtime/Geometry.h"
#include "platform/runtime/Ref.h"

namespace korvath {

class Text;

enum class SCALE_TYPE { EXACT = 0, CLOSEST_10 = 1, DESIGNED = 2 };

// On each canvas of the shell: how much the 1280×720 canvas is scaled on the actual screen, and
// the scale sprites are drawn at. The designed scale is 1: the sprite table holds widths in tens,
// and any other fixed scale (such as 0.8) would ask for widths it never holds.
class RandomScale : public Component {
 public:
  static constexpr SCALE_TYPE canvasScaleType = SCALE_TYPE::EXACT;
  static constexpr SCALE_TYPE assetsScaleType = SCALE_TYPE::DESIGNED;
  static constexpr float expectedDPI = 441;  // the density gesture distances are measured against
  static constexpr float DESIGNED_SCALE = 1;

  Ref<Text> text;         // nothing writes to it
  Vec2 canvasPixelSize{1280, 720};  // set by the host: the canvas on the screen, in pixels
  float canvasScaleFactor = 1;      // the scale the canvas is drawn at, set by SetScale
  float screenDpi = 0;              // the screen's density, for the log line

  // The factor for a canvas of this many pixels: EXACT min(h, w), CLOSEST_10 that floored to
  // tenths, DESIGNED 1, anything else 0.
  static float ScaleFactorFor(SCALE_TYPE type, Vec2 pixelSize);
  float GetScaleFactor(SCALE_TYPE type) const { return ScaleFactorFor(type, canvasPixelSize); }
  void Start() override { SetScale(); }
  void SetScale();
  // A scale slider moved: the canvas takes the value of the first active one.
  void OnSliderChange();
};

}  // namespace korvath
