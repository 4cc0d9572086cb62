#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "server/backend/Database.h"

namespace korvath::server {

// One upload of the analytics client as the sink keeps it.
struct AnalyticsEvent {
  int64_t received = 0;     // Unix seconds
  std::string kind;         // "event" or "identify"
  std::string userID;
  std::string userName;     // the account's user name when the id is an account's, else the id (read only)
  std::string eventType;    // "" for an identify upload
  int64_t sessionID = 0;
  std::string properties;   // JSON: the event's properties, or what an identify upload told
};

// The analytics sink's table, through one connection. Every statement is parameterised.
class AnalyticsStore {
 public:
  static constexpr int kMaxListed = 1000;

  explicit AnalyticsStore(DbConnection& db) : db_(db) {}

  void CreateSchema();
  void Add(const AnalyticsEvent& event);
  // The most recent uploads, newest first; only event uploads when eventsOnly.
  std::vector<AnalyticsEvent> Recent(int count, bool eventsOnly);

 private:
  DbConnection& db_;
};

}  // namespace korvath::server
