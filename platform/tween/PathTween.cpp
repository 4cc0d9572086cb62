/*
 * Moves an object along a curve at even speed by measuring the curve first and looking distances
 * up afterwards. Capture fixes the start point and fills a table of running lengths from points
 * PointAt gives; Render turns eased progress into a distance, finds the measuring step holding it
 * and asks PointAt for the position. Capture has to come before Render, because the table is empty
 * until then.
 */
#include "platform/tween/PathTween.h"

#include <algorithm>

namespace korvath {

PathTween::PathTween(SceneObject* object, std::vector<Vec2> waypoints, float duration, int resolution)
    : Tween(duration, object), object_(object), resolution_(std::max(1, resolution)) {
  points_.reserve(waypoints.size() + 1);
  // A placeholder for the start, which Capture overwrites while the object lives.
  points_.push_back({});
  points_.insert(points_.end(), waypoints.begin(), waypoints.end());
}

Vec2 PathTween::PointAt(size_t stretch, float t) const {
  const size_t last = points_.size() - 1;
  // At either end of the path the end point doubles as its own missing neighbour.
  const Vec2 p0 = points_[stretch == 0 ? 0 : stretch - 1];
  const Vec2 p1 = points_[stretch];
  const Vec2 p2 = points_[stretch + 1];
  const Vec2 p3 = points_[std::min(stretch + 2, last)];
  const float t2 = t * t, t3 = t2 * t;
  return (p1 * 2 + (p2 - p0) * t + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * t2 + (p1 * 3 - p0 - p2 * 3 + p3) * t3) * 0.5f;
}

void PathTween::Capture() {
  if (SceneObject* object = object_.Get()) points_[0] = object->localPosition();
  const size_t stretches = points_.size() - 1;
  lengths_.assign(1, 0.0f);
  Vec2 previous = points_[0];
  for (size_t s = 0; s < stretches; ++s)
    for (int i = 1; i <= resolution_; ++i) {
      Vec2 point = PointAt(s, static_cast<float>(i) / resolution_);
      lengths_.push_back(lengths_.back() + (point - previous).Length());
      previous = point;
    }
}

void PathTween::Render(double loopTime, int64_t loop, bool) {
  SceneObject* object = object_.Get();
  const size_t stretches = points_.size() - 1;
  if (!object || stretches == 0) return;
  const float share = std::clamp(Progress(loopTime, loop), 0.0f, 1.0f);
  const float total = lengths_.back();
  // Which measuring step holds this share of the length, and how far into it.
  float step = share * (lengths_.size() - 1);
  if (total > 0) {
    const float distance = share * total;
    // lengths_[0] is 0, so i is at least 1; the min catches a distance equal to the total. With
    // lengths 0, 2, 6 and distance 3, i is 2 and step is 1 + 1/4.
    const size_t i = std::min<size_t>(std::upper_bound(lengths_.begin(), lengths_.end(), distance) - lengths_.begin(),
                                      lengths_.size() - 1);
    const float from = lengths_[i - 1], to = lengths_[i];
    step = (i - 1) + (to > from ? (distance - from) / (to - from) : 0.0f);
  }
  const float along = step / resolution_;
  const size_t stretch = std::min(static_cast<size_t>(along), stretches - 1);
  object->SetLocalPosition(PointAt(stretch, along - stretch));
}

}  // namespace korvath
