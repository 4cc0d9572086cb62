#include "platform/desktop/FramePacer.h"

#include <algorithm>

namespace korvath {

double FramePacer::BeginFrame(double now, int fps) {
  double dt = lastStart_ < 0 ? 0 : std::clamp(now - lastStart_, 0.0, kMaxDeltaTime);
  lastStart_ = now;
  vsyncPaced_ = fps <= 0 || (vsyncRate_ > 0 && vsyncRate_ <= fps + 1);
  double period = fps > 0 ? 1.0 / fps : 0;
  // Stay on the beat when a frame starts a little late; after falling a whole frame behind, start afresh.
  bool onBeat = next_ >= 0 && now - next_ < period;
  next_ = (onBeat ? next_ : now) + period;
  return dt;
}

double FramePacer::WaitBeforeNextFrame(double now, bool presented) const {
  if ((vsyncPaced_ && presented) || next_ < 0) return 0;
  return std::max(0.0, next_ - now);
}

}  // namespace korvath
