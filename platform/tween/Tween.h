#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/runtime/Ref.h"
#include "platform/tween/Ease.h"

namespace korvath {

enum class LoopType {
  Restart,      // every loop plays from the start
  Yoyo,         // every other loop plays backwards
  Incremental,  // every loop starts where the last one ended
};

class Tween;
class Sequence;
using TweenPtr = std::shared_ptr<Tween>;
using SequencePtr = std::shared_ptr<Sequence>;

// An animation that plays from the moment it is made (after its delay) and is killed when it
// ends. Tweens are made through Tweens and run by the TweenManager of their runtime. A handle
// stays readable after death: IsActive() turns false and the controls do nothing.
// A tween placed in a sequence is driven by the sequence; of its controls only Kill acts.
class Tween {
 public:
  using Callback = std::function<void()>;

  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;
  virtual ~Tween() = default;

  void Pause();
  void Play();
  void Restart(bool includeDelay = true);  // back to the start values, playing
  void Rewind(bool includeDelay = true);   // back to the start values, paused
  // With `complete` it first jumps to the end (for endless loops: the end of the running loop)
  // and fires OnComplete. The kill callbacks fire either way.
  void Kill(bool complete = false);

  bool IsActive() const { return !killed_; }
  bool IsPlaying() const { return !killed_ && !paused_; }
  float Elapsed(bool includeLoops = true) const;   // seconds played, the delay not counted
  float Duration(bool includeLoops = true) const;  // infinite for endless loops
  float ElapsedPercentage(bool includeLoops = true) const;

  // Set-up. Relative, loops and delay are read when the tween starts; set a tween up fully
  // before placing it in a sequence.
  Tween& SetDelay(float seconds);
  Tween& SetEase(EaseType ease, float overshoot = Ease::kDefaultOvershoot);
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);  // -1: endless
  Tween& SetRelative(bool relative = true);  // the end value is an offset from the start value
  Tween& SetUpdate(bool ignoreTimeScale);    // true: advances by unscaled time
  // KillTweensOf finds the tween by its target, and the target's destruction kills it. Tweens of
  // objects and widgets have that object as target; none clears it.
  Tween& SetTarget(Tracked* target);

  // Callbacks run inside the runtime's error boundary. A killed tween takes no new ones.
  Tween& OnStart(Callback fn);     // once, when it starts playing after its delay
  Tween& OnUpdate(Callback fn);    // after every step
  Tween& OnComplete(Callback fn);  // on reaching its end, or on Kill(true)
  Tween& OnKill(Callback fn);      // adds one: all of them run, in order, when it dies

 protected:
  explicit Tween(double duration);  // no target
  Tween(double duration, Tracked* target);  // a none target reads as destroyed

  // Reads the start values; runs when the tween starts.
  virtual void Capture() {}
  // Shows the state loopTime seconds into loop `loop`; `fire` is false when jumping back.
  virtual void Render(double loopTime, int64_t loop, bool fire) = 0;
  // Shows the start state.
  virtual void Rewound();
  virtual void KillNested(bool /*notify*/) {}
  // Drops every callback (so captured handles cannot keep a dead tween alive).
  virtual void ReleaseCallbacks();

  // Eased progress through a loop, run backwards on the odd loops of a yoyo.
  float Progress(double loopTime, int64_t loop) const;
  // Whole loops to add on top of the change (incremental loops only).
  float Cycles(int64_t loop) const;
  double Total() const;  // duration times loops; infinite for endless loops
  // Frame deltas are floats: a sum a hair short of its mark counts as there.
  static bool Reached(double value, double mark);

  double duration_;
  double delay_ = 0;
  int loops_ = 1;
  LoopType loopType_ = LoopType::Restart;
  EaseType ease_ = Ease::kDefault;
  float overshoot_ = Ease::kDefaultOvershoot;
  bool relative_ = false;
  bool started_ = false;
  bool killed_ = false;
  int generation_ = 0;   // bumped by every jump, so a step interrupted by one stops
  int64_t lastLoop_ = 0;  // the loop shown last

 private:
  friend class TweenManager;
  friend class Sequence;
  struct Busy;

  void Advance(float dt);  // a running tween's frame step
  void Begin();
  void Reset(bool includeDelay, bool pause);
  void Die(bool notify);
  void Fire(const Callback& fn);
  void Split(double played, int64_t& loop, double& loopTime) const;
  bool TargetGone() const { return targeted_ && !target_; }
  bool Begun() const { return started_ || delayElapsed_ > 0; }
  // Nested tweens: `played` seconds past the tween's own delay.
  void SeekNested(double played, bool fire);
  void RewindNested();

  double delayElapsed_ = 0;
  double position_ = 0;  // seconds played, over all loops
  double shown_ = -1;    // nested: the played time shown last
  bool atEnd_ = false;   // nested: shown at its end
  bool paused_ = false;
  bool completing_ = false;
  bool ignoreTimeScale_ = false;
  bool targeted_ = false;
  const Tracked* targetRaw_ = nullptr;  // identity, still comparable once the target is gone
  Ref<Tracked> target_;
  int busy_ = 0;  // callbacks are dropped only when no step of this tween is running
  Tween* parent_ = nullptr;  // the sequence holding it

  Callback onStart_;
  Callback onUpdate_;
  Callback onComplete_;
  std::vector<Callback> onKill_;
};

}  // namespace korvath
