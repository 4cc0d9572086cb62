#pragma once

#include <cstdint>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "platform/tween/Tween.h"

namespace korvath {

class Runtime;

// Runs the tweens of one runtime: every frame, after the components' updates, each running
// tween steps by the frame's delta (or the unscaled delta when it ignores the time scale). A
// tween whose target is gone is killed at its next step. One manager per runtime, made on first
// use and gone with the runtime.
class TweenManager {
 public:
  static TweenManager& For(Runtime& runtime);
  static TweenManager& Current();  // the manager of Runtime::Current()

  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;
  ~TweenManager();  // the runtime is going: its tweens die without callbacks

  // Starts running a new tween: it steps from the next update on (one added during an update
  // waits for the one after).
  template <class T>
  std::shared_ptr<T> Add(std::shared_ptr<T> tween) {
    tweens_.push_back(tween);
    return tween;
  }

  // Kills the running tweens with this target (it may already be destroyed); the count killed.
  int KillTweensOf(const Tracked* target, bool complete = false);

  // The source of the shakes' random offsets: the same seed gives the same shakes.
  void SetSeed(uint32_t seed) { random_.seed(seed); }
  std::mt19937& random() { return random_; }

 private:
  friend class Tweens;
  static constexpr uint32_t kSeed = 20240601;
  using Registry = std::vector<std::pair<Runtime*, std::weak_ptr<TweenManager>>>;
  static Registry& Managers();

  explicit TweenManager(Runtime& runtime) : runtime_(runtime), random_(kSeed) {}
  void Update();

  Runtime& runtime_;
  std::vector<TweenPtr> tweens_;
  std::mt19937 random_;
};

}  // namespace korvath
