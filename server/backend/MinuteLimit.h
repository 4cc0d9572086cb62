#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace korvath::server {

// At most a number of uses per key in each minute of the clock. Thread-safe; it holds only the
// keys of the current minute.
class MinuteLimit {
 public:
  explicit MinuteLimit(int perMinute) : perMinute_(perMinute) {}

  // Counts one use of key; false when the key has used up its minute.
  bool Allow(const std::string& key, int64_t now) {
    std::lock_guard lock(mutex_);
    if (now / 60 != minute_) {
      minute_ = now / 60;
      uses_.clear();
    }
    return ++uses_[key] <= perMinute_;
  }

 private:
  const int perMinute_;
  std::mutex mutex_;
  int64_t minute_ = -1;
  std::unordered_map<std::string, int> uses_;
};

}  // namespace korvath::server
