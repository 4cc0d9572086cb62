#pragma once

#include <random>
#include <vector>

#include "platform/runtime/Geometry.h"
#include "platform/runtime/Ref.h"
#include "platform/runtime/SceneObject.h"
#include "platform/tween/Tween.h"

namespace korvath {

// Shakes and punches: the object's position, scale or rotation is pushed through a row of
// offsets at even steps and comes back to rest at the end. Offsets are applied as changes, so
// overlapping shakes and punches add up and leave the value where it rests; a tween that sets
// the value outright while a shake runs wins over it.
class ShakeTween final : public Tween {
 public:
  enum class Property { Position, Scale, Rotation };  // anchored position; rotation uses x

  ShakeTween(SceneObject* object, Property property, float duration, std::vector<Vec2> offsets);

  // Random offsets: about `vibrato` a second, each in a direction turned roughly half way round
  // from the last, off by up to `randomness` degrees (0..180); with fadeOut they shrink to 0.
  static std::vector<Vec2> ShakeOffsets(std::mt19937& random, float duration, Vec2 strength, int vibrato,
                                        float randomness, bool fadeOut);
  // A swing towards `punch` and back past the rest, `vibrato` times, shrinking; elasticity 0..1
  // is how far each backswing goes.
  static std::vector<Vec2> PunchOffsets(Vec2 punch, int vibrato, float elasticity);

 protected:
  void Render(double loopTime, int64_t loop, bool fire) override;

 private:
  Ref<SceneObject> object_;
  Property property_;
  std::vector<Vec2> offsets_;  // starts and ends at zero
  Vec2 applied_;               // the offset now on the object
};

}  // namespace korvath
