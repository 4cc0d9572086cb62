/*
 * Appends analytics uploads to one table and lists the latest, matching user ids to account names
 * only when reading.
 */
#include "server/backend/AnalyticsStore.h"

#include <algorithm>

namespace korvath::server {

void AnalyticsStore::CreateSchema() {
  // The growing id gives Recent its order, as many uploads can share one received second.
  db_.Execute("CREATE TABLE IF NOT EXISTS analytics_events (id " + std::string(db_.SerialKey()) +
              ", received BIGINT NOT NULL, kind TEXT NOT NULL, user_id TEXT NOT NULL, event_type TEXT NOT NULL,"
              " session_id BIGINT NOT NULL, properties TEXT NOT NULL)");
}

void AnalyticsStore::Add(const AnalyticsEvent& event) {
  // The user name is not stored, so userName in the event is ignored here.
  db_.Execute("INSERT INTO analytics_events (received, kind, user_id, event_type, session_id, properties)"
              " VALUES (?, ?, ?, ?, ?, ?)",
              {event.received, event.kind, event.userID, event.eventType, event.sessionID, event.properties});
}

std::vector<AnalyticsEvent> AnalyticsStore::Recent(int count, bool eventsOnly) {
  // The account id is cast to text, not the user id to a number, because a client may send any
  // text. The left join keeps uploads that match no account, and COALESCE then shows the id as the
  // name.
  std::string sql =
      "SELECT e.received, e.kind, e.user_id, COALESCE(a.user_name, e.user_id), e.event_type, e.session_id,"
      " e.properties FROM analytics_events e LEFT JOIN accounts a ON CAST(a.id AS TEXT) = e.user_id";
  if (eventsOnly) sql += " WHERE e.kind = 'event'";
  sql += " ORDER BY e.id DESC LIMIT ?";
  std::vector<AnalyticsEvent> events;
  // A count of -5 becomes 0 and lists nothing; 5000 becomes 1000.
  for (const SqlRow& row : db_.Query(sql, {int64_t{std::clamp(count, 0, kMaxListed)}})) {
    events.push_back({AsInt(row[0]), AsText(row[1]), AsText(row[2]), AsText(row[3]), AsText(row[4]), AsInt(row[5]),
                      AsText(row[6])});
  }
  return events;
}

}  // namespace korvath::server
