#pragma once

#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/runtime/BlockShelf.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Geometry.h"
#include "platform/runtime/SceneObject.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/ValueTween.h"
#include "platform/ui/Color.h"

namespace korvath {

// Makes tweens. Each plays from now on in the manager of its object's runtime (of the current
// runtime when it has no object) and has that object or widget as its target. Start values are
// read when a tween starts, after its delay. A none object gives a tween that dies at its first
// step, kill callbacks included.
class Tweens {
 public:
  // Moves: world position, local position, anchored position; the single-axis ones keep the
  // other axis as it is at every step.
  static TweenPtr Move(SceneObject* object, Vec2 position, float duration);
  static TweenPtr MoveX(SceneObject* object, float x, float duration);
  static TweenPtr MoveY(SceneObject* object, float y, float duration);
  static TweenPtr MoveLocal(SceneObject* object, Vec2 position, float duration);
  static TweenPtr MoveLocalY(SceneObject* object, float y, float duration);
  static TweenPtr MoveAnchored(SceneObject* object, Vec2 position, float duration);
  static TweenPtr Scale(SceneObject* object, Vec2 scale, float duration);
  static TweenPtr ScaleY(SceneObject* object, float y, float duration);
  static TweenPtr Rotate(SceneObject* object, float degrees, float duration);

  // Alpha of a widget with a `float alpha` (an alpha group), else of its `Color color`.
  template <class W>
  static TweenPtr Fade(W* widget, float alpha, float duration);
  // Colour of a widget with a `Color color` (images, texts).
  template <class W>
  static TweenPtr ColorTo(W* widget, Color color, float duration);

  // Shakes and punches come back to rest at the end. Strength and punch are in the value's own
  // units (reference pixels, scale, degrees).
  static TweenPtr ShakePosition(SceneObject* object, float duration, Vec2 strength, int vibrato = 10,
                                float randomness = 90, bool fadeOut = true);
  static TweenPtr ShakeScale(SceneObject* object, float duration, Vec2 strength, int vibrato = 10,
                             float randomness = 90, bool fadeOut = true);
  static TweenPtr ShakeRotation(SceneObject* object, float duration, float strength, int vibrato = 10,
                                float randomness = 90, bool fadeOut = true);
  static TweenPtr PunchPosition(SceneObject* object, Vec2 punch, float duration, int vibrato = 10,
                                float elasticity = 1);
  static TweenPtr PunchScale(SceneObject* object, Vec2 punch, float duration, int vibrato = 10,
                             float elasticity = 1);
  static TweenPtr PunchRotation(SceneObject* object, float punch, float duration, int vibrato = 10,
                                float elasticity = 1);

  // Local position along a Catmull-Rom curve through the waypoints, at an even speed.
  static TweenPtr PathLocal(SceneObject* object, std::vector<Vec2> waypoints, float duration, int resolution = 10);

  // Any value, through a getter and a setter (no target unless one is set).
  static TweenPtr To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration);
  static TweenPtr To(std::function<Vec2()> getter, std::function<void(Vec2)> setter, Vec2 end, float duration);
  static TweenPtr To(std::function<Color()> getter, std::function<void(Color)> setter, Color end, float duration);

  // An empty sequence; with nothing but an interval it is a pause.
  static SequencePtr NewSequence();

  // Kills the running tweens of this target in every runtime; the count killed. Works on a
  // target that is being destroyed.
  static int KillTweensOf(const Tracked* target, bool complete = false);

 private:
  static TweenManager& ManagerOf(const SceneObject* object);  // the current one for none
};

template <class W>
TweenPtr Tweens::Fade(W* widget, float alpha, float duration) {
  static_assert(std::is_base_of_v<Component, W>);
  TweenManager& manager = ManagerOf(widget ? &widget->gameObject() : nullptr);
  if constexpr (requires(W& w) { w.alpha = 1.0f; }) {
    return manager.Add(MakeShelved<PropertyTween<W, float>>(
        widget, alpha, duration, [](const W& w) -> float { return w.alpha; }, [](W& w, float a) { w.alpha = a; }));
  } else {
    return manager.Add(MakeShelved<PropertyTween<W, float>>(
        widget, alpha, duration, [](const W& w) -> float { return w.color.a; }, [](W& w, float a) { w.color.a = a; }));
  }
}

template <class W>
TweenPtr Tweens::ColorTo(W* widget, Color color, float duration) {
  static_assert(std::is_base_of_v<Component, W>);
  TweenManager& manager = ManagerOf(widget ? &widget->gameObject() : nullptr);
  return manager.Add(MakeShelved<PropertyTween<W, Color>>(
      widget, color, duration, [](const W& w) -> Color { return w.color; }, [](W& w, Color c) { w.color = c; }));
}

}  // namespace korvath
