#pragma once

#include <vector>

#include "platform/tween/Tween.h"

namespace korvath {

// A tween made of tweens, intervals and callbacks on one timeline. It owns the tweens placed in
// it (the manager no longer runs them) and kills them when it dies. Only a sequence that has not
// begun takes new parts; a tween can be placed once, before it begins. A nested tween with
// endless loops counts as one loop. Callbacks fire when the timeline reaches them going forwards
// (again in every loop that plays forwards).
class Sequence final : public Tween {
 public:
  Sequence();  // made through Tweens::NewSequence

  Sequence& Append(const TweenPtr& tween);   // after everything so far
  Sequence& Join(const TweenPtr& tween);     // at the start of the part added last
  Sequence& Insert(float at, const TweenPtr& tween);
  Sequence& AppendInterval(float seconds);
  Sequence& PrependInterval(float seconds);  // moves everything so far later
  Sequence& AppendCallback(Callback fn);
  Sequence& InsertCallback(float at, Callback fn);

 protected:
  void Render(double loopTime, int64_t loop, bool fire) override;
  void Rewound() override;
  void KillNested(bool notify) override;
  void ReleaseCallbacks() override;

 private:
  struct Entry {
    double at;
    TweenPtr tween;     // a nested tween, or none for a callback
    Callback callback;
    bool fired = false;
  };

  bool Open() const;  // still takes parts
  bool Accepts(const TweenPtr& tween) const;
  void Place(double at, TweenPtr tween, Callback callback);
  void MoveTo(double time, bool fire);
  double TimeAt(double loopTime, int64_t loop) const;

  std::vector<Entry> entries_;  // by start time; equal times in the order added
  double cursor_ = 0;           // the timeline time shown last
  double lastStart_ = 0;        // where the part added last starts
};

}  // namespace korvath
