#pragma once

#include "platform/runtime/Clock.h"
#include "platform/runtime/Runtime.h"

namespace korvath {

// Runs the scene without a window on a manual clock: tests and command-line tools use it.
class HeadlessHost {
 public:
  explicit HeadlessHost(int framesPerSecond = 60) : runtime_(&clock_), fps_(framesPerSecond) {
    runtime_.SetTargetFrameRate(framesPerSecond);
  }

  Runtime& runtime() { return runtime_; }
  ManualClock& clock() { return clock_; }

  void RunFrame() {
    double dt = 1.0 / fps_;
    clock_.Advance(dt);
    runtime_.Tick(dt);
  }
  void RunFrames(int count) {
    for (int i = 0; i < count; ++i) RunFrame();
  }
  void RunSeconds(double seconds) { RunFrames(static_cast<int>(seconds * fps_ + 0.5)); }

 private:
  ManualClock clock_;
  Runtime runtime_;
  int fps_;
};

}  // namespace korvath
