/*
 * Turns failed logins into waiting times, kept in one map by account and one by address under a
 * single mutex. Callers ask WaitSeconds before a try, then report its outcome with Failed or
 * Succeeded, all on the caller's clock in seconds.
 */
#include "server/backend/LoginThrottle.h"

#include <algorithm>

namespace korvath::server {

namespace {

// Past this many keys the forgotten ones are swept out, so made-up names cannot grow the maps.
constexpr size_t kSweepAbove = 10000;

}  // namespace

int64_t LoginThrottle::Wait(const Records& records, const std::string& key, int64_t now) {
  auto it = records.find(key);
  return it == records.end() ? 0 : std::max<int64_t>(0, it->second.until - now);
}

void LoginThrottle::Count(Records& records, const std::string& key, int freeFailures, int64_t now) {
  if (records.size() > kSweepAbove)
    std::erase_if(records, [now](const auto& entry) { return now - entry.second.last > kForgetSeconds; });
  Record& record = records[key];
  if (now - record.last > kForgetSeconds) record = Record{};
  record.last = now;
  int beyond = ++record.failures - freeFailures;
  // The sixth account failure has beyond = 1 and waits 1 second, the tenth 16; from beyond = 11
  // on, 1024 is cut to 900. The limit of 20 keeps the shift in range.
  if (beyond > 0) record.until = now + std::min<int64_t>(kMaxWaitSeconds, int64_t{1} << std::min(beyond - 1, 20));
}

int64_t LoginThrottle::WaitSeconds(const std::string& accountKey, const std::string& address, int64_t now) {
  std::lock_guard lock(mutex_);
  return std::max(Wait(accounts_, accountKey, now), Wait(addresses_, address, now));
}

void LoginThrottle::Failed(const std::string& accountKey, const std::string& address, int64_t now) {
  std::lock_guard lock(mutex_);
  Count(accounts_, accountKey, kFreeAccountFailures, now);
  Count(addresses_, address, kFreeAddressFailures, now);
}

// The address keeps its count: it may have failed on other accounts.
void LoginThrottle::Succeeded(const std::string& accountKey) {
  std::lock_guard lock(mutex_);
  accounts_.erase(accountKey);
}

}  // namespace korvath::server
