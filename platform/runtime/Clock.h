#pragma once

#include <chrono>
#include <cstdint>

namespace korvath {

// Where the runtime reads real time: seconds since the host started and the wall clock.
class IClock {
 public:
  virtual ~IClock() = default;
  virtual double Seconds() const = 0;
  virtual int64_t UnixMillis() const = 0;
};

class SystemClock : public IClock {
 public:
  double Seconds() const override {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  }
  int64_t UnixMillis() const override {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
  }

 private:
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

// A clock that moves only when told to; tests and the headless host use it.
class ManualClock : public IClock {
 public:
  explicit ManualClock(int64_t unixMillis = 1767225600000) : unixMillis_(unixMillis) {}
  double Seconds() const override { return seconds_; }
  int64_t UnixMillis() const override { return unixMillis_ + static_cast<int64_t>(seconds_ * 1000.0); }
  void Advance(double seconds) { seconds_ += seconds; }
  void SetUnixMillis(int64_t unixMillis) { unixMillis_ = unixMillis - static_cast<int64_t>(seconds_ * 1000.0); }

 private:
  double seconds_ = 0;
  int64_t unixMillis_;
};

}  // namespace korvath
