/*
 * Classifies a one-finger press by how far it moved and how long it lasted. Step runs once per
 * frame: Began stores the start point and time, and the later phases test against them.
 * couldBeSwipe is true while the press is undecided and is cleared once a gesture fires, so one
 * press gives at most one gesture.
 */
#include "presentation/TouchGesture.h"

#include <cmath>
#include <limits>

#include "presentation/RandomScale.h"

namespace korvath {

float TouchGesture::Distance(const Touch& touch, float dpi) const {
  float raw = (touch.position - startPos).Length();
  // Without a known density any movement counts as infinitely far, and no movement as 0, so a
  // still finger can still tap.
  if (dpi <= 0) return raw > 0 ? std::numeric_limits<float>::infinity() : 0;
  // 50 pixels on a 220.5-dpi screen count as 50 × 441 / 220.5 = 100.
  return raw * RandomScale::expectedDPI / dpi;
}

bool TouchGesture::IsSwipe(const Touch& touch, float now, float dpi) const {
  return couldBeSwipe && now - swipeStartTime < settings.maxSwipeTime && Distance(touch, dpi) > settings.minSwipeDist;
}

bool TouchGesture::IsTap(const Touch& touch, float now, float dpi) const {
  return couldBeSwipe && now - swipeStartTime < settings.maxTapTime && Distance(touch, dpi) < settings.maxTapDist;
}

bool TouchGesture::IsLongTap(const Touch& touch, float now, float dpi) const {
  return couldBeSwipe && now - swipeStartTime > settings.minLongTapTime && Distance(touch, dpi) < settings.maxTapDist;
}

float TouchGesture::Angle(const Touch& touch) const {
  // The vector runs from the finger back to the start, so a swipe towards larger x gives 180
  // degrees and one towards smaller x gives 0.
  return std::atan2(startPos.y - touch.position.y, startPos.x - touch.position.x) * 180 / 3.1415927f;
}

void TouchGesture::Step(const Frame& frame, const std::function<void(float)>& onSwipe, const std::function<void()>& onTap,
                        const std::function<void()>& onLongTap, const PhaseCallback& onTouchPhaseChange) {
  auto report = [&](TouchPhase phase, float progress) {
    if (onTouchPhaseChange) onTouchPhaseChange(phase, progress);
  };
  auto swipe = [&](const Touch& touch) {
    if (onSwipe) onSwipe(Angle(touch));
  };
  if (frame.touches.size() >= 3) {
    if (frame.showConsole) frame.showConsole();
    return;
  }
  if (frame.touches.size() != 1) return;
  const Touch& touch = frame.touches.front();
  switch (touch.phase) {
    case TouchPhase::Began:
      // A press counts only if the canvas flagged it; taking the flag keeps it from starting a
      // second gesture.
      if (frame.touchedOnCanvas && *frame.touchedOnCanvas) {
        *frame.touchedOnCanvas = false;
        couldBeSwipe = true;
        startPos = touch.position;
        stationaryForFrames = 0;
        swipeStartTime = frame.now;
        report(TouchPhase::Began, 0);
      }
      break;
    case TouchPhase::Moved:
      if (!couldBeSwipe) break;
      if (IsSwipe(touch, frame.now, frame.dpi)) {
        couldBeSwipe = false;
        swipe(touch);
      } else if (IsLongTap(touch, frame.now, frame.dpi)) {
        couldBeSwipe = false;
        if (onLongTap) onLongTap();
      } else {
        report(TouchPhase::Moved, (touch.position - startPos).Length() / settings.minSwipeDist);
      }
      break;
    case TouchPhase::Stationary:
      // A finger at rest sends no Moved, so the long tap must be tested here too.
      if (couldBeSwipe && IsLongTap(touch, frame.now, frame.dpi)) {
        couldBeSwipe = false;
        if (onLongTap) onLongTap();
      }
      break;
    case TouchPhase::Ended:
      if (!couldBeSwipe) break;
      // A fast swipe may cross the distance between two frames and be seen first on release. Ended
      // is reported only if neither a swipe nor a tap is found, for instance with 50 units of
      // movement under the default settings.
      if (IsSwipe(touch, frame.now, frame.dpi))
        swipe(touch);
      else if (IsTap(touch, frame.now, frame.dpi)) {
        if (onTap) onTap();
      } else {
        report(TouchPhase::Ended, 0);
      }
      couldBeSwipe = false;
      break;
    case TouchPhase::Canceled: break;
  }
  lastPhase = touch.phase;
}

std::function<void()> TouchGesture::DetectSwipes(std::function<void(float)> onSwipe, std::function<void()> onTap,
                                                 std::function<void()> onLongTap, PhaseCallback onTouchPhaseChange,
                                                 std::function<Frame()> frame) {
  // The returned function holds this object's address, so the gesture must outlive it. Without a
  // frame source there is no canvas flag, and no gesture can begin.
  return [this, onSwipe, onTap, onLongTap, onTouchPhaseChange, frame] {
    Frame now = frame ? frame() : Frame{};
    now.touches = InputHelper::GetTouches();
    Step(now, onSwipe, onTap, onLongTap, onTouchPhaseChange);
  };
}

bool TouchGesture::isContinouslyStationary(int frames) {
  // Each call adds one, so call it once per frame after Step. With frames = 2, a call in a moving
  // frame gives 1, and the second resting frame after it gives 3 and returns true.
  stationaryForFrames = lastPhase == TouchPhase::Stationary ? stationaryForFrames + 1 : 1;
  return stationaryForFrames > frames;
}

}  // namespace korvath
