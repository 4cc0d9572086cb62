#pragma once

namespace korvath {

enum class EaseType {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InOutSine,
  InBack,
  OutBack,
};

// Easing curves: progress 0..1 in, eased progress out (the back curves leave 0..1 on the way).
class Ease {
 public:
  static constexpr float kDefaultOvershoot = 1.70158f;
  static constexpr EaseType kDefault = EaseType::OutQuad;  // a tween's curve unless set

  // t is held to 0..1; overshoot only shapes the back curves.
  static float Evaluate(EaseType type, float t, float overshoot = kDefaultOvershoot);
};

}  // namespace korvath
