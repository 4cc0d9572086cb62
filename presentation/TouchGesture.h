#pragma once

#include <functional>
#include <vector>

#include "platform/runtime/Geometry.h"
#include "presentation/InputHelper.h"

namespace korvath {

// Tells single-finger swipes, taps and long taps apart. Distances are pixels of a 441-dpi screen.
class TouchGesture {
 public:
  struct GestureSettings {
    float minSwipeDist = 100;
    float maxSwipeTime = 10;
    float maxTapTime = 1;
    float maxTapDist = 15;
    float minLongTapTime = 1;
  };
  using PhaseCallback = std::function<void(TouchPhase phase, float progress)>;

  GestureSettings settings;
  float swipeStartTime = 0;
  bool couldBeSwipe = false;
  Vec2 startPos;
  int stationaryForFrames = 0;
  TouchPhase lastPhase = TouchPhase::Canceled;

  explicit TouchGesture(GestureSettings gestureSettings) : settings(gestureSettings) {}

  // The per-frame step: the touches now, the time, the screen density, whether a press on the
  // game canvas came first (cleared when taken), and the developer console to show on three
  // fingers.
  struct Frame {
    std::vector<Touch> touches;
    float now = 0;
    float dpi = 441;
    bool* touchedOnCanvas = nullptr;
    std::function<void()> showConsole;
  };
  void Step(const Frame& frame, const std::function<void(float angle)>& onSwipe, const std::function<void()>& onTap,
            const std::function<void()>& onLongTap, const PhaseCallback& onTouchPhaseChange);
  // A step reading InputHelper's touches; frame fills in the rest.
  std::function<void()> DetectSwipes(std::function<void(float angle)> onSwipe, std::function<void()> onTap,
                                     std::function<void()> onLongTap, PhaseCallback onTouchPhaseChange,
                                     std::function<Frame()> frame);

  bool isContinouslyStationary(int frames);

 private:
  float Distance(const Touch& touch, float dpi) const;
  bool IsSwipe(const Touch& touch, float now, float dpi) const;
  bool IsTap(const Touch& touch, float now, float dpi) const;
  bool IsLongTap(const Touch& touch, float now, float dpi) const;
  float Angle(const Touch& touch) const;
};

}  // namespace korvath
