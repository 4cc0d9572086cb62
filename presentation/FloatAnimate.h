#pragma once

#include "platform/runtime/Component.h"
#include "platform/tween/Tween.h"

namespace korvath {

// Rises into place by `amount` while fading from `baseAlpha` to `alphaTo`; Stop goes back to
// `baseAlpha`. Card ability highlights and the tooltip list use it.
class FloatAnimate : public Component {
 public:
  float amount = 0;    // local units
  float duration = 0;  // seconds
  bool fadeOut = false;
  float alphaTo = 1;
  float baseAlpha = 1;
  TweenPtr _tween;  // the last fade started

  void OnDestroy() override;
  void Animate();
  void Stop();
};

}  // namespace korvath
