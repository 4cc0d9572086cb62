#pragma once

namespace korvath {

// Keeps frames on a steady beat at the target rate. Times are seconds on a monotonic clock.
class FramePacer {
 public:
  // The display's refresh rate when presenting waits for vsync (0: no vsync). When vsync alone
  // already holds frames at or below the target rate, the pacer adds no wait.
  void SetVsyncRate(int hertz) { vsyncRate_ = hertz; }

  // Marks the start of a frame at `now`; returns its delta time, capped so a stall does not
  // jump the game forward.
  double BeginFrame(double now, int fps);
  // Seconds to wait at `now` before the next frame is due. A frame that presented nothing was
  // not held back by vsync, so it waits for the beat like any unpaced frame.
  double WaitBeforeNextFrame(double now, bool presented = true) const;

  static constexpr double kMaxDeltaTime = 0.25;

 private:
  double next_ = -1;       // when the next frame is due
  double lastStart_ = -1;
  int vsyncRate_ = 0;
  bool vsyncPaced_ = false;
};

}  // namespace korvath
