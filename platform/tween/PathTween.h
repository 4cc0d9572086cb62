#pragma once

#include <vector>

#include "platform/runtime/Geometry.h"
#include "platform/runtime/Ref.h"
#include "platform/runtime/SceneObject.h"
#include "platform/tween/Tween.h"

namespace korvath {

// Moves an object's local position along a Catmull-Rom curve from where it starts through the
// waypoints, at an even speed: each stretch is measured at `resolution` steps.
class PathTween final : public Tween {
 public:
  PathTween(SceneObject* object, std::vector<Vec2> waypoints, float duration, int resolution);

 protected:
  void Capture() override;
  void Render(double loopTime, int64_t loop, bool fire) override;

 private:
  Vec2 PointAt(size_t stretch, float t) const;

  Ref<SceneObject> object_;
  std::vector<Vec2> points_;    // the start, then the waypoints
  int resolution_;
  std::vector<float> lengths_;  // curve length up to each measuring step
};

}  // namespace korvath
