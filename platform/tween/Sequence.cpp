/*
 * Plays a sorted timeline of tweens and callbacks as one tween. The building methods place entries
 * and grow duration_ until the sequence begins; from then on Render turns loop time into timeline
 * time, and MoveTo walks the entries, seeking or rewinding nested tweens and firing callbacks.
 * Since a callback may kill or restart the sequence, MoveTo checks killed_ and generation_ after
 * each entry.
 */
#include "platform/tween/Sequence.h"

#include <algorithm>

#include "platform/runtime/Log.h"

namespace korvath {

// Linear keeps timeline seconds equal to played seconds; any other ease warps the time of all the
// parts.
Sequence::Sequence() : Tween(0) { ease_ = EaseType::Linear; }

bool Sequence::Open() const {
  if (Begun() || killed_) Log::Warning("a sequence that has begun takes no new parts");
  return !Begun() && !killed_;
}

bool Sequence::Accepts(const TweenPtr& tween) const {
  if (!Open()) return false;
  // The last check climbs the parent_ chain, because an outer sequence placed inside one of its
  // own parts would make an ownership cycle.
  const char* refusal = nullptr;
  if (!tween)
    refusal = "no tween to place in a sequence";
  else if (tween->killed_ || tween->Begun() || tween->parent_)
    refusal = "a tween can be placed in a sequence only once, before it begins";
  else
    for (const Tween* s = this; s; s = s->parent_)
      if (s == tween.get()) refusal = "a sequence cannot hold itself";
  if (refusal) Log::Warning(refusal);
  return !refusal;
}

void Sequence::Place(double at, TweenPtr tween, Callback callback) {
  double span = 0;
  if (tween) {
    // An endless part would make span, and with it duration_, infinite.
    if (tween->loops_ < 0) tween->loops_ = 1;
    tween->parent_ = this;
    span = tween->delay_ + tween->Total();
  }
  auto it = std::upper_bound(entries_.begin(), entries_.end(), at,
                             [](double time, const Entry& e) { return time < e.at; });
  entries_.insert(it, Entry{at, std::move(tween), std::move(callback)});
  duration_ = std::max(duration_, at + span);
  lastStart_ = at;
}

Sequence& Sequence::Append(const TweenPtr& tween) {
  if (Accepts(tween)) Place(duration_, tween, nullptr);
  return *this;
}

Sequence& Sequence::Join(const TweenPtr& tween) {
  if (Accepts(tween)) Place(lastStart_, tween, nullptr);
  return *this;
}

Sequence& Sequence::Insert(float at, const TweenPtr& tween) {
  if (Accepts(tween)) Place(std::max(0.0f, at), tween, nullptr);
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  if (Open()) {
    // The gap counts as the part added last, so a Join after it starts where the gap starts.
    lastStart_ = duration_;
    duration_ += std::max(0.0f, seconds);
  }
  return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
  if (Open()) {
    const double shift = std::max(0.0f, seconds);
    for (Entry& e : entries_) e.at += shift;
    duration_ += shift;
    lastStart_ = 0;
  }
  return *this;
}

Sequence& Sequence::AppendCallback(Callback fn) {
  if (Open()) Place(duration_, nullptr, std::move(fn));
  return *this;
}

Sequence& Sequence::InsertCallback(float at, Callback fn) {
  if (Open()) Place(std::max(0.0f, at), nullptr, std::move(fn));
  return *this;
}

double Sequence::TimeAt(double loopTime, int64_t loop) const {
  return std::clamp(duration_ * Progress(loopTime, loop), 0.0, duration_);
}

void Sequence::Render(double loopTime, int64_t loop, bool fire) {
  if (loop != lastLoop_) {
    if (loop > lastLoop_ && fire) {
      const int generation = generation_;
      // If a loop of 4 seconds was last shown at 3.9, this shows 4 first, so parts and callbacks
      // in the last 0.1 are not skipped.
      MoveTo(TimeAt(duration_, lastLoop_), true);  // the rest of the loop left
      if (killed_ || generation != generation_) return;
    }
    // A yoyo turning round goes on from where its parts stand; other loop changes, and jumps back,
    // put them at their start first.
    if (loopType_ != LoopType::Yoyo || loop < lastLoop_)
      Rewound();
    else if (loop % 2 == 0)  // a yoyo going forwards again: its callbacks fire again
      for (Entry& e : entries_) e.fired = false;
    lastLoop_ = loop;
  }
  MoveTo(TimeAt(loopTime, loop), fire);
}

void Sequence::MoveTo(double time, bool fire) {
  const int generation = generation_;
  const bool forwards = time >= cursor_;
  cursor_ = time;
  // Forwards the earlier parts go first, backwards the later ones, so the part nearest in time
  // has the last word on a value that several parts animate.
  const size_t count = entries_.size();
  for (size_t n = 0; n < count; ++n) {
    Entry& e = entries_[forwards ? n : count - 1 - n];
    if (e.tween) {
      const double start = e.at + e.tween->delay_;
      if (Reached(time, start))
        e.tween->SeekNested(std::max(0.0, time - start), fire);
      else
        e.tween->RewindNested();
    } else if (fire && !e.fired && Reached(time, e.at)) {
      // Marked before the call: if the callback restarts the sequence, Rewound clears the mark and
      // it stays cleared.
      e.fired = true;
      Fire(e.callback);
    }
    if (killed_ || generation != generation_) return;
  }
}

void Sequence::Rewound() {
  // Last to first, so where parts share a value, the start value of the earliest is written last.
  for (size_t n = entries_.size(); n-- > 0;) {
    Entry& e = entries_[n];
    if (e.tween) e.tween->RewindNested();
    e.fired = false;
  }
  cursor_ = 0;
  lastLoop_ = 0;
}

void Sequence::KillNested(bool notify) {
  for (Entry& e : entries_)
    if (e.tween) e.tween->Die(notify);
}

void Sequence::ReleaseCallbacks() {
  // Swapped out first, so entries_ is already empty while the parts are being destroyed.
  std::vector<Entry> entries;
  entries.swap(entries_);
  Tween::ReleaseCallbacks();
}

}  // namespace korvath
