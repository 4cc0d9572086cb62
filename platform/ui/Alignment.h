#pragma once

namespace korvath {

// Where text sits in its rect, or children in a layout group.
enum class Alignment {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

// 0 for left, 0.5 for centre, 1 for right.
constexpr float AlignmentX(Alignment a) { return static_cast<float>(static_cast<int>(a) % 3) * 0.5f; }
// 0 for lower, 0.5 for middle, 1 for upper.
constexpr float AlignmentY(Alignment a) { return 1.0f - static_cast<float>(static_cast<int>(a) / 3) * 0.5f; }

}  // namespace korvath
