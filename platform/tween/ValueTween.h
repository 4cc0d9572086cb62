#pragma once

#include <functional>
#include <utility>

#include "platform/runtime/Geometry.h"
#include "platform/runtime/Ref.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Color.h"

namespace korvath {

// The arithmetic a tweened value needs: the change between two values and a start plus a share
// of a change.
struct ValueMath {
  static float Change(float from, float to) { return to - from; }
  static Vec2 Change(Vec2 from, Vec2 to) { return to - from; }
  static Color Change(const Color& from, const Color& to) {
    return {to.r - from.r, to.g - from.g, to.b - from.b, to.a - from.a};
  }
  static float Offset(float start, float change, float share) { return start + change * share; }
  static Vec2 Offset(Vec2 start, Vec2 change, float share) { return start + change * share; }
  static Color Offset(const Color& start, const Color& change, float share) {
    return {start.r + change.r * share, start.g + change.g * share, start.b + change.b * share,
            start.a + change.a * share};
  }
};

// A tween of one value (float, Vec2 or Color) from its value at the start to an end value.
template <class V>
class ValueTween : public Tween {
 protected:
  ValueTween(V end, float duration) : Tween(duration), end_(end) {}
  ValueTween(V end, float duration, Tracked* target) : Tween(duration, target), end_(end) {}

  virtual V Read() = 0;
  virtual void Write(V value) = 0;

  void Capture() override {
    start_ = Read();
    change_ = relative_ ? end_ : ValueMath::Change(start_, end_);
  }
  void Render(double loopTime, int64_t loop, bool) override {
    Write(ValueMath::Offset(start_, change_, Cycles(loop) + Progress(loopTime, loop)));
  }

 private:
  V end_;  // the end value, or the offset when relative
  V start_{};
  V change_{};
};

// A value of an object or widget, read and written through two plain functions.
template <class W, class V>
class PropertyTween final : public ValueTween<V> {
 public:
  using Getter = V (*)(const W&);
  using Setter = void (*)(W&, V);

  PropertyTween(W* object, V end, float duration, Getter get, Setter set)
      : ValueTween<V>(end, duration, object), object_(object), get_(get), set_(set) {}

 protected:
  V Read() override {
    W* object = object_.Get();
    return object ? get_(*object) : V{};
  }
  void Write(V value) override {
    if (W* object = object_.Get()) set_(*object, value);
  }

 private:
  Ref<W> object_;
  Getter get_;
  Setter set_;
};

// A value reached through a getter and a setter of the caller's.
template <class V>
class FunctionTween final : public ValueTween<V> {
 public:
  FunctionTween(std::function<V()> get, std::function<void(V)> set, V end, float duration)
      : ValueTween<V>(end, duration), get_(std::move(get)), set_(std::move(set)) {}

 protected:
  V Read() override { return get_ ? get_() : V{}; }
  void Write(V value) override {
    if (set_) set_(value);
  }
  void ReleaseCallbacks() override {
    std::function<V()> get;
    std::function<void(V)> set;
    get.swap(get_);
    set.swap(set_);
    Tween::ReleaseCallbacks();
  }

 private:
  std::function<V()> get_;
  std::function<void(V)> set_;
};

}  // namespace korvath
