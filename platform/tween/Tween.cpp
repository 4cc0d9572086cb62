/*
 * Runs the clock and life cycle of one animation and leaves what is shown to the subclasses. Frame
 * steps, nested seeks and completing kills turn played time into a loop and a time within it
 * through Split, then call Render and the callbacks. A callback may kill or restart the tween in
 * mid-step, so steps compare generation_ and killed_ before going on. Busy spans such steps and
 * keeps the stored callbacks in place until the outermost one ends.
 */
#include "platform/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/runtime/Runtime.h"

namespace korvath {

// Marks a step of the tween in progress; a tween killed meanwhile drops its callbacks when the
// outermost step ends, never under a callback that is still running.
struct Tween::Busy {
  explicit Busy(Tween& t) : tween(t) { ++tween.busy_; }
  ~Busy() {
    if (--tween.busy_ == 0 && tween.killed_) tween.ReleaseCallbacks();
  }
  Busy(const Busy&) = delete;
  Busy& operator=(const Busy&) = delete;
  Tween& tween;
};

Tween::Tween(double duration) : duration_(std::max(0.0, duration)) {}

Tween::Tween(double duration, Tracked* target) : Tween(duration) {
  // Set even for a null target, so the manager kills such a tween instead of playing it.
  targeted_ = true;
  targetRaw_ = target;
  target_ = Ref<Tracked>(target);
}

// The slack is a millionth of the mark: for mark 10, anything from 9.99999 counts. An infinite
// mark turns the right side into NaN and the comparison false, so endless tweens do not reach
// their total.
bool Tween::Reached(double value, double mark) { return value >= mark - std::abs(mark) * 1e-6; }

double Tween::Total() const {
  return loops_ < 0 ? std::numeric_limits<double>::infinity() : duration_ * loops_;
}

void Tween::Split(double played, int64_t& loop, double& loopTime) const {
  if (duration_ <= 0) {
    loop = loops_ > 0 ? loops_ - 1 : 0;
    loopTime = 0;
    return;
  }
  // The end belongs to the last loop: with duration 2 and 3 loops, played 6 gives loop 2 at time
  // 2, not loop 3 at time 0.
  if (loops_ > 0 && played >= Total()) {
    loop = loops_ - 1;
    loopTime = duration_;
    return;
  }
  loop = static_cast<int64_t>(std::floor(played / duration_));
  // Played 1.9999999 with duration 1 floors to loop 1 but counts as loop 2; the max below then
  // turns the tiny negative loop time into 0.
  if (Reached(played, static_cast<double>(loop + 1) * duration_)) ++loop;
  loopTime = std::max(0.0, played - static_cast<double>(loop) * duration_);
}

float Tween::Progress(double loopTime, int64_t loop) const {
  float t = duration_ > 0 ? static_cast<float>(std::clamp(loopTime / duration_, 0.0, 1.0)) : 1.0f;
  // Flipped before easing, so a backward loop retraces the forward curve.
  if (loopType_ == LoopType::Yoyo && loop % 2 == 1) t = 1 - t;
  return Ease::Evaluate(ease_, t, overshoot_);
}

float Tween::Cycles(int64_t loop) const {
  return loopType_ == LoopType::Incremental ? static_cast<float>(loop) : 0.0f;
}

float Tween::Elapsed(bool includeLoops) const {
  if (includeLoops) return static_cast<float>(position_);
  int64_t loop;
  double loopTime;
  Split(position_, loop, loopTime);
  return static_cast<float>(loopTime);
}

float Tween::Duration(bool includeLoops) const {
  return static_cast<float>(includeLoops ? Total() : duration_);
}

float Tween::ElapsedPercentage(bool includeLoops) const {
  float duration = Duration(includeLoops);
  if (duration <= 0) return started_ ? 1.0f : 0.0f;
  return Elapsed(includeLoops) / duration;
}

void Tween::Fire(const Callback& fn) {
  if (fn) Runtime::Guard("tween callback", fn);
}

// Capture runs before onStart_, so what that callback does to the object comes too late for the
// start values. Callers check killed_ afterwards, as the callback may kill the tween.
void Tween::Begin() {
  started_ = true;
  lastLoop_ = 0;
  Capture();
  Fire(onStart_);
}

void Tween::Advance(float dt) {
  if (killed_ || paused_) return;
  Busy busy(*this);
  double step = dt;
  if (delayElapsed_ < delay_) {
    delayElapsed_ += step;
    if (!Reached(delayElapsed_, delay_)) return;
    // Time beyond the delay is played at once: delay 0.5, 0.4 waited and a step of 0.25 leave
    // 0.15.
    step = std::max(0.0, delayElapsed_ - delay_);
    delayElapsed_ = delay_;
  }
  if (!started_) {
    Begin();
    if (killed_) return;
  }
  const double total = Total();
  position_ += step;
  // Snapped to the exact total, so the plain comparison with total further down can be trusted to
  // see the end.
  if (Reached(position_, total)) position_ = total;
  const int generation = generation_;
  int64_t loop;
  double loopTime;
  Split(position_, loop, loopTime);
  Render(loopTime, loop, true);
  if (killed_ || generation != generation_) return;
  Fire(onUpdate_);
  if (killed_ || generation != generation_ || position_ < total) return;
  Fire(onComplete_);
  // A Restart made in OnComplete has changed generation_, so the tween plays on instead of dying.
  if (killed_ || generation != generation_) return;
  Die(true);
}

void Tween::SeekNested(double played, bool fire) {
  if (killed_) return;
  Busy busy(*this);
  if (!started_) {
    // A silent seek must not start a part, since that would run Capture and OnStart.
    if (!fire) return;
    Begin();
    if (killed_) return;
  }
  const double total = Total();
  if (Reached(played, total)) played = total;
  // shown_ starts at -1, so time 0 is still rendered the first time.
  if (played == shown_) return;
  shown_ = played;
  position_ = played;
  const int generation = generation_;
  int64_t loop;
  double loopTime;
  Split(played, loop, loopTime);
  Render(loopTime, loop, fire);
  if (killed_ || generation != generation_ || !fire) return;
  Fire(onUpdate_);
  // OnComplete fires on arrival at the end, and again only after the part has left the end or been
  // rewound.
  const bool wasAtEnd = atEnd_;
  atEnd_ = played >= total;
  if (atEnd_ && !wasAtEnd && !killed_) Fire(onComplete_);
}

void Tween::RewindNested() {
  if (killed_ || !started_ || shown_ == 0) return;
  Busy busy(*this);
  Rewound();
  shown_ = 0;
  position_ = 0;
  atEnd_ = false;
}

void Tween::Rewound() {
  lastLoop_ = 0;
  Render(0, 0, false);
}

void Tween::Pause() {
  if (!parent_) paused_ = true;
}

void Tween::Play() {
  if (!parent_) paused_ = false;
}

void Tween::Restart(bool includeDelay) { Reset(includeDelay, false); }

void Tween::Rewind(bool includeDelay) { Reset(includeDelay, true); }

void Tween::Reset(bool includeDelay, bool pause) {
  if (killed_ || parent_) return;
  Busy busy(*this);
  // Changed before anything is rendered, so a step that was interrupted by this jump stops when
  // control returns to it.
  ++generation_;
  position_ = 0;
  // Skipping the delay means marking it as fully waited.
  delayElapsed_ = includeDelay ? 0 : delay_;
  paused_ = pause;
  // started_ stays true, so Capture and OnStart do not run again; a tween not yet started has no
  // start values to show.
  if (started_) Rewound();
}

void Tween::Kill(bool complete) {
  // completing_ turns away a Kill made by the callbacks of a completion already under way.
  if (killed_ || completing_) return;
  Busy busy(*this);
  if (complete) {
    completing_ = true;
    if (!started_) Begin();
    if (!killed_) {
      ++generation_;
      int64_t loop;
      double loopTime;
      Split(position_, loop, loopTime);
      if (loops_ > 0) loop = loops_ - 1;
      // Duration 2 at position 5 is in loop 2: endless, it jumps to 6; with 4 loops, to 8.
      position_ = static_cast<double>(loop + 1) * duration_;
      Render(duration_, loop, true);
    }
    if (!killed_) Fire(onUpdate_);
    if (!killed_) Fire(onComplete_);
    completing_ = false;
  }
  Die(true);
}

void Tween::Die(bool notify) {
  if (killed_) return;
  Busy busy(*this);
  // Set before any callback runs, so a Kill made from a kill callback returns at once.
  killed_ = true;
  KillNested(notify);
  if (notify)
    for (const Callback& fn : onKill_) Fire(fn);  // OnKill refuses additions from here on
}

void Tween::ReleaseCallbacks() {
  // Moved out first: dropping a closure may drop the last other handle of this tween.
  Callback start, update, complete;
  std::vector<Callback> kills;
  start.swap(onStart_);
  update.swap(onUpdate_);
  complete.swap(onComplete_);
  kills.swap(onKill_);
}

Tween& Tween::SetDelay(float seconds) {
  delay_ = std::max(0.0f, seconds);
  return *this;
}

Tween& Tween::SetEase(EaseType ease, float overshoot) {
  ease_ = ease;
  overshoot_ = overshoot;
  return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
  loops_ = loops < 0 ? -1 : std::max(1, loops);
  loopType_ = type;
  return *this;
}

Tween& Tween::SetRelative(bool relative) {
  relative_ = relative;
  return *this;
}

Tween& Tween::SetUpdate(bool ignoreTimeScale) {
  ignoreTimeScale_ = ignoreTimeScale;
  return *this;
}

Tween& Tween::SetTarget(Tracked* target) {
  // Unlike in the constructor, null here means there is no target to watch.
  targeted_ = target != nullptr;
  targetRaw_ = target;
  target_ = Ref<Tracked>(target);
  return *this;
}

Tween& Tween::OnStart(Callback fn) {
  if (!killed_) onStart_ = std::move(fn);
  return *this;
}

Tween& Tween::OnUpdate(Callback fn) {
  if (!killed_) onUpdate_ = std::move(fn);
  return *this;
}

Tween& Tween::OnComplete(Callback fn) {
  if (!killed_) onComplete_ = std::move(fn);
  return *this;
}

Tween& Tween::OnKill(Callback fn) {
  if (!killed_ && fn) onKill_.push_back(std::move(fn));
  return *this;
}

}  // namespace korvath
