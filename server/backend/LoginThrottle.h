#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>

namespace korvath::server {

// Failed logins, counted per account name and per client address. Past a few free failures each
// further one makes that key wait before the next try: 1 second, doubling up to 15 minutes. A key
// with no failure for an hour is forgotten; a success clears the account's count. Thread-safe.
class LoginThrottle {
 public:
  static constexpr int kFreeAccountFailures = 5;
  static constexpr int kFreeAddressFailures = 20;  // several players may share one address
  static constexpr int64_t kMaxWaitSeconds = 15 * 60;
  static constexpr int64_t kForgetSeconds = 60 * 60;

  // Seconds before a login for this account from this address may be tried; 0 when it may be now.
  int64_t WaitSeconds(const std::string& accountKey, const std::string& address, int64_t now);
  void Failed(const std::string& accountKey, const std::string& address, int64_t now);
  void Succeeded(const std::string& accountKey);

 private:
  struct Record {
    int failures = 0;
    int64_t last = 0;
    int64_t until = 0;  // no try before this
  };
  using Records = std::map<std::string, Record>;

  static int64_t Wait(const Records& records, const std::string& key, int64_t now);
  static void Count(Records& records, const std::string& key, int freeFailures, int64_t now);

  std::mutex mutex_;
  Records accounts_;
  Records addresses_;
};

}  // namespace korvath::server
