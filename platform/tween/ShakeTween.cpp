/*
 * Builds rows of offsets for shakes and punches and plays them as differences on an object's
 * value. The two static builders make rows that start and end at zero; Render interpolates along
 * the row and adds only what changed since applied_, the state carried from step to step.
 */
#include "platform/tween/ShakeTween.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace korvath {

namespace {

// Uniform in [min, max), from the generator's raw output so every platform draws the same.
float Draw(std::mt19937& random, float min, float max) {
  // Dropping 8 of the 32 bits leaves 24, which a float holds exactly, so unit stays below 1.
  float unit = static_cast<float>(random() >> 8) * (1.0f / 16777216.0f);
  return min + (max - min) * unit;
}

}  // namespace

ShakeTween::ShakeTween(SceneObject* object, Property property, float duration, std::vector<Vec2> offsets)
    : Tween(duration, object), object_(object), property_(property), offsets_(std::move(offsets)) {}

std::vector<Vec2> ShakeTween::ShakeOffsets(std::mt19937& random, float duration, Vec2 strength, int vibrato,
                                           float randomness, bool fadeOut) {
  // Two steps are the least that leave an offset between the zeros. A vibrato of 10 over 0.5
  // seconds gives 5 steps: 6 entries, 4 of them pushed.
  const int steps = std::max(2, static_cast<int>(std::lround(std::max(0, vibrato) * duration)));
  const float spread = std::clamp(randomness, 0.0f, 180.0f);
  std::vector<Vec2> offsets(steps + 1);
  float angle = Draw(random, 0, 360);
  for (int i = 1; i < steps; ++i) {
    float size = fadeOut ? static_cast<float>(steps - i) / steps : 1.0f;
    float radians = angle * std::numbers::pi_v<float> / 180;
    offsets[i] = Vec2{std::cos(radians) * strength.x, std::sin(radians) * strength.y} * size;
    angle += 180 + Draw(random, -spread, spread);
  }
  return offsets;
}

std::vector<Vec2> ShakeTween::PunchOffsets(Vec2 punch, int vibrato, float elasticity) {
  const int swings = std::max(1, vibrato);
  const float back = std::clamp(elasticity, 0.0f, 1.0f);
  std::vector<Vec2> offsets(swings + 2);
  for (int i = 0; i < swings; ++i) {
    // With 4 swings and elasticity 0.5 the factors are 1, -0.375, 0.5 and -0.125.
    float size = static_cast<float>(swings - i) / swings;
    offsets[i + 1] = punch * (i % 2 == 0 ? size : -size * back);
  }
  return offsets;
}

void ShakeTween::Render(double loopTime, int64_t loop, bool) {
  SceneObject* object = object_.Get();
  if (!object) return;
  const float at = std::clamp(Progress(loopTime, loop), 0.0f, 1.0f) * (offsets_.size() - 1);
  // At the very end at equals the last index, so the cap keeps step + 1 inside the row. This needs
  // at least two offsets; both builders give three or more.
  const size_t step = std::min(static_cast<size_t>(at), offsets_.size() - 2);
  const Vec2 offset = Vec2::Lerp(offsets_[step], offsets_[step + 1], at - step);
  const Vec2 change = offset - applied_;
  applied_ = offset;
  switch (property_) {
    case Property::Position: object->anchoredPosition += change; break;
    case Property::Scale: object->localScale += change; break;
    case Property::Rotation: object->rotation += change.x; break;
  }
}

}  // namespace korvath
