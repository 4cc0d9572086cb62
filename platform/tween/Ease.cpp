/*
 * Maps linear progress to eased progress with polynomials and one cosine, and holds no state.
 */
#include "platform/tween/Ease.h"

#include <cmath>
#include <numbers>

namespace korvath {

float Ease::Evaluate(EaseType type, float t, float overshoot) {
  // Both ends return before the switch, so they are exactly 0 and 1 on every curve.
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  const float u = 1 - t;
  const float s = overshoot;
  switch (type) {
    case EaseType::Linear: return t;
    case EaseType::InQuad: return t * t;
    case EaseType::OutQuad: return 1 - u * u;
    case EaseType::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - 2 * u * u;
    case EaseType::OutCubic: return 1 - u * u * u;
    case EaseType::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - 4 * u * u * u;
    case EaseType::InQuart: return t * t * t * t;
    case EaseType::OutQuart: return 1 - u * u * u * u;
    case EaseType::InOutQuart: return t < 0.5f ? 8 * t * t * t * t : 1 - 8 * u * u * u * u;
    case EaseType::InOutSine: return 0.5f * (1 - std::cos(std::numbers::pi_v<float> * t));
    // Dips below 0 first: with s = 1.70158, t = 0.5 gives 0.25 * (1.35079 - 1.70158), about
    // -0.088.
    case EaseType::InBack: return t * t * ((s + 1) * t - s);
    case EaseType::OutBack: return 1 - u * u * ((s + 1) * u - s);
  }
  return t;
}

}  // namespace korvath
