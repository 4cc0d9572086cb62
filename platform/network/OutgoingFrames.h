#pragma once

#include <cstddef>
#include <deque>
#include <string>

namespace korvath {

// The frames waiting to be written to one room peer, bounded in count and in bytes: a peer that
// reads slower than its room talks must go before it holds the server's memory.
class OutgoingFrames {
 public:
  OutgoingFrames(size_t maxFrames, size_t maxBytes) : maxFrames_(maxFrames), maxBytes_(maxBytes) {}

  // False, with nothing queued, when the frame would pass a bound.
  bool Push(std::string frame) {
    if (frames_.size() >= maxFrames_ || bytes_ + frame.size() > maxBytes_) return false;
    bytes_ += frame.size();
    frames_.push_back(std::move(frame));
    return true;
  }
  const std::string& Front() const { return frames_.front(); }
  void Pop() {
    bytes_ -= frames_.front().size();
    frames_.pop_front();
  }
  bool Empty() const { return frames_.empty(); }
  size_t Count() const { return frames_.size(); }

 private:
  size_t maxFrames_;
  size_t maxBytes_;
  size_t bytes_ = 0;
  std::deque<std::string> frames_;
};

}  // namespace korvath
