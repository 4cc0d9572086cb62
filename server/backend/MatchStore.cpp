/*
 * Keeps request answers, tickets, relayed matches and booked record hashes in four tables through
 * one borrowed connection. A ticket is added, looked up by id while it is at most a day old and
 * moved on by SetTicketState; its relayed match shares its id. Lapsed tickets and relayed matches
 * are hidden by the time check of the reads and deleted by later writes. Nothing here begins or
 * commits, so a check and the write that depends on it are one step only inside the caller's
 * transaction.
 */
#include "server/backend/MatchStore.h"

#include <nlohmann/json.hpp>

namespace korvath::server {

// Can run again on an existing database, but a column changed here does not reach a table that is
// already there. The primary keys carry rules: one answer per account and request id, one relayed
// match per ticket, one booking per account and hash.
void MatchStore::CreateSchema() {
  db_.Execute("CREATE TABLE IF NOT EXISTS request_answers (account_id BIGINT NOT NULL, request_id TEXT NOT NULL,"
              " event_key TEXT NOT NULL, answer TEXT NOT NULL, created BIGINT NOT NULL,"
              " PRIMARY KEY (account_id, request_id))");
  db_.Execute("CREATE TABLE IF NOT EXISTS match_tickets (id TEXT PRIMARY KEY, account_id BIGINT NOT NULL,"
              " game_type BIGINT NOT NULL, level_id TEXT NOT NULL, seed BIGINT NOT NULL, created BIGINT NOT NULL,"
              " state BIGINT NOT NULL, chest_tier BIGINT NOT NULL)");
  db_.Execute("CREATE INDEX IF NOT EXISTS match_tickets_account ON match_tickets (account_id, created)");
  db_.Execute("CREATE TABLE IF NOT EXISTS relayed_matches (ticket_id TEXT PRIMARY KEY, seat BIGINT NOT NULL,"
              " account0 BIGINT NOT NULL, account1 BIGINT NOT NULL, log TEXT NOT NULL, created BIGINT NOT NULL)");
  db_.Execute("CREATE TABLE IF NOT EXISTS booked_records (account_id BIGINT NOT NULL, record_hash TEXT NOT NULL,"
              " created BIGINT NOT NULL, PRIMARY KEY (account_id, record_hash))");
}

// Has no time check of its own: an answer stays readable until a later KeepAnswer of the account
// deletes it.
std::optional<KeptAnswer> MatchStore::Answer(int64_t accountID, const std::string& requestID) {
  auto rows = db_.Query("SELECT event_key, answer FROM request_answers WHERE account_id = ? AND request_id = ?",
                        {accountID, requestID});
  if (rows.empty()) return std::nullopt;
  return KeptAnswer{AsText(rows[0][0]), AsText(rows[0][1])};
}

void MatchStore::KeepAnswer(int64_t accountID, const std::string& requestID, const KeptAnswer& answer, int64_t now) {
  // Lapsed answers go first, so a request id whose answer has expired can be inserted again
  // without breaking the primary key.
  db_.Execute("DELETE FROM request_answers WHERE account_id = ? AND created < ?", {accountID, now - kAnswerSeconds});
  db_.Execute("INSERT INTO request_answers (account_id, request_id, event_key, answer, created) VALUES (?, ?, ?, ?, ?)",
              {accountID, requestID, answer.eventKey, answer.answer, now});
}

void MatchStore::AddTicket(const MatchTicket& ticket, int64_t now) {
  // Makes room before the insert: the inner select skips the account's 15 newest tickets, with id
  // settling equal times, and the rest are deleted. With 16 held the oldest goes, and the new one
  // makes 16 again. Tickets of every state count. The huge LIMIT is there because some SQL
  // dialects accept OFFSET only after a LIMIT.
  db_.Execute("DELETE FROM match_tickets WHERE account_id = ? AND (created < ? OR id IN (SELECT id FROM match_tickets"
              " WHERE account_id = ? ORDER BY created DESC, id LIMIT 1000000 OFFSET ?))",
              {ticket.accountID, now - kTicketSeconds, ticket.accountID, int64_t{kOpenTicketsPerAccount - 1}});
  // A new ticket starts as OPEN (0) with no chest (-1), whatever state and chestTier the argument
  // holds.
  db_.Execute("INSERT INTO match_tickets (id, account_id, game_type, level_id, seed, created, state, chest_tier)"
              " VALUES (?, ?, ?, ?, ?, ?, 0, -1)",
              {ticket.id, ticket.accountID, int64_t{ticket.gameType}, ticket.levelID, int64_t{ticket.seed}, now});
}

// Another account's ticket gives none, just like an unknown or lapsed id.
std::optional<MatchTicket> MatchStore::Ticket(int64_t accountID, const std::string& ticketID, int64_t now) {
  auto ticket = AnyTicket(ticketID, now);
  if (!ticket || ticket->accountID != accountID) return std::nullopt;
  return ticket;
}

// A ticket exactly 24 hours old still counts; AddTicket deletes with the opposite test, created <
// now - kTicketSeconds, so the two agree on the boundary.
std::optional<MatchTicket> MatchStore::AnyTicket(const std::string& ticketID, int64_t now) {
  auto rows = db_.Query("SELECT account_id, game_type, level_id, seed, state, chest_tier FROM match_tickets"
                        " WHERE id = ? AND created >= ?",
                        {ticketID, now - kTicketSeconds});
  if (rows.empty()) return std::nullopt;
  MatchTicket ticket;
  ticket.id = ticketID;
  ticket.accountID = AsInt(rows[0][0]);
  ticket.gameType = static_cast<int>(AsInt(rows[0][1]));
  ticket.levelID = AsText(rows[0][2]);
  ticket.seed = static_cast<int32_t>(AsInt(rows[0][3]));
  ticket.state = static_cast<int>(AsInt(rows[0][4]));
  ticket.chestTier = static_cast<int>(AsInt(rows[0][5]));
  return ticket;
}

void MatchStore::KeepRelayed(const std::string& ticketID, const RelayedMatch& match, int64_t now) {
  nlohmann::json log = nlohmann::json::array();
  // Each entry becomes an array of four numbers in the order Relayed reads them back. Call type
  // and direction are stored as enum numbers, so renumbering those enums would change the meaning
  // of rows already kept.
  for (const ReplayLog::LogEntry& entry : match.log)
    log.push_back({entry.pnid, static_cast<int>(entry.d.t), static_cast<int>(entry.d.d), entry.d.iv});
  db_.Execute("DELETE FROM relayed_matches WHERE created < ?", {now - kTicketSeconds});
  db_.Execute("INSERT INTO relayed_matches (ticket_id, seat, account0, account1, log, created) VALUES (?, ?, ?, ?, ?, ?)"
              " ON CONFLICT (ticket_id) DO NOTHING",
              {ticketID, int64_t{match.seat}, match.accounts[0], match.accounts[1], log.dump(), now});
}

bool MatchStore::HasRelayed(const std::string& ticketID, int64_t now) {
  return !db_.Query("SELECT 1 FROM relayed_matches WHERE ticket_id = ? AND created >= ?", {ticketID, now - kTicketSeconds})
              .empty();
}

std::optional<RelayedMatch> MatchStore::Relayed(const std::string& ticketID, int64_t now) {
  auto rows = db_.Query("SELECT seat, account0, account1, log FROM relayed_matches WHERE ticket_id = ? AND created >= ?",
                        {ticketID, now - kTicketSeconds});
  if (rows.empty()) return std::nullopt;
  RelayedMatch match;
  match.seat = static_cast<int>(AsInt(rows[0][0]));
  match.accounts = {AsInt(rows[0][1]), AsInt(rows[0][2])};
  // Written above from entries the rooms checked.
  for (const nlohmann::json& entry : nlohmann::json::parse(AsText(rows[0][3])))
    match.log.push_back(ReplayLog::LogEntry{static_cast<int32_t>(match.log.size()), entry[0].get<int32_t>(),
                                            RemoteCallData{static_cast<RemoteCallType>(entry[1].get<int>()),
                                                           static_cast<Direction>(entry[2].get<int>()),
                                                           entry[3].get<int32_t>()}});
  return match;
}

// Writes both columns without looking at the old state, so a caller that only moves the state must
// pass the chest tier again.
void MatchStore::SetTicketState(const std::string& ticketID, int state, int chestTier) {
  db_.Execute("UPDATE match_tickets SET state = ?, chest_tier = ? WHERE id = ?",
              {int64_t{state}, int64_t{chestTier}, ticketID});
}

bool MatchStore::RecordBooked(int64_t accountID, const std::string& recordHash) {
  return !db_.Query("SELECT 1 FROM booked_records WHERE account_id = ? AND record_hash = ?", {accountID, recordHash})
              .empty();
}

// Booking the same hash twice for an account breaks the primary key, so RecordBooked has to be
// asked first.
void MatchStore::BookRecord(int64_t accountID, const std::string& recordHash, int64_t now) {
  db_.Execute("INSERT INTO booked_records (account_id, record_hash, created) VALUES (?, ?, ?)",
              {accountID, recordHash, now});
}

// COUNT gives one row even when nothing was booked, so [0][0] exists.
int64_t MatchStore::RecordsSince(int64_t accountID, int64_t since) {
  return AsInt(
      db_.Query("SELECT COUNT(*) FROM booked_records WHERE account_id = ? AND created >= ?", {accountID, since})[0][0]);
}

}  // namespace korvath::server
