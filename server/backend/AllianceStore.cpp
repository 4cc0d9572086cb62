/*
 * Keeps alliances and their entries in two SQL tables, where one entry per alliance and account
 * stands for an invitation, a request or a membership, depending on its status. Reads of alliances
 * go through Rows, which puts a fixed SELECT before the caller's clause. The member count is
 * worked out from the entries at each read and not stored. The database itself enforces unique
 * names and one membership per account, but the member limit is left to the callers, who take the
 * lock in Find before they check it.
 */
#include "server/backend/AllianceStore.h"

#include "server/backend/AccountStore.h"

namespace korvath::server {

namespace {

// Rows reads these columns by position, so a change of their order must be made there too. The
// text ends after a join, so a caller can add a further JOIN or a WHERE. An alliance whose owner
// has no account row is not found.
constexpr const char* kColumns =
    "SELECT a.id, a.name, a.description, a.owner_id, o.display_name,"
    " (SELECT COUNT(*) FROM alliance_members m WHERE m.alliance_id = a.id AND m.status BETWEEN 1 AND 3)"
    " FROM alliances a JOIN accounts o ON o.id = a.owner_id ";

}  // namespace

void AllianceStore::CreateSchema() {
  // The form of the id column comes from the connection. The UNIQUE on name_key is what the ON
  // CONFLICT in Create relies on.
  db_.Execute("CREATE TABLE IF NOT EXISTS alliances (id " + std::string(db_.SerialKey()) +
              ", name TEXT NOT NULL, name_key TEXT NOT NULL UNIQUE, description TEXT NOT NULL,"
              " owner_id BIGINT NOT NULL, created BIGINT NOT NULL)");
  // The primary key allows a player one entry per alliance, so an invitation and a request for the
  // same alliance cannot stand side by side.
  db_.Execute("CREATE TABLE IF NOT EXISTS alliance_members (alliance_id BIGINT NOT NULL, account_id BIGINT NOT NULL,"
              " status BIGINT NOT NULL, time_won_today BIGINT NOT NULL DEFAULT 0,"
              " time_won_yesterday BIGINT NOT NULL DEFAULT 0, wins_counted BIGINT NOT NULL DEFAULT 0,"
              " PRIMARY KEY (alliance_id, account_id))");
  // The primary key begins with the alliance, so lookups by account alone need this index.
  db_.Execute("CREATE INDEX IF NOT EXISTS alliance_members_account ON alliance_members (account_id)");
  // A player is a member (or owner) of one alliance at most, whatever runs at the same time.
  db_.Execute("CREATE UNIQUE INDEX IF NOT EXISTS alliance_members_one ON alliance_members (account_id)"
              " WHERE status BETWEEN 1 AND 3");
}

std::optional<int64_t> AllianceStore::MembershipOf(int64_t accountID) {
  auto rows = db_.Query("SELECT alliance_id FROM alliance_members WHERE account_id = ? AND status BETWEEN 1 AND 3",
                        {accountID});
  if (rows.empty()) return std::nullopt;
  // The first row is enough, since the index alliance_members_one permits no second.
  return AsInt(rows[0][0]);
}

// The clause becomes part of the SQL text, so it must be fixed text from this class; values belong
// in params.
std::vector<AllianceRow> AllianceStore::Rows(const std::string& where, const std::vector<SqlValue>& params) {
  std::vector<AllianceRow> found;
  for (const SqlRow& row : db_.Query(kColumns + where, params))
    found.push_back({AsInt(row[0]), AsText(row[1]), AsText(row[2]), AsInt(row[3]), AsText(row[4]), AsInt(row[5])});
  return found;
}

std::optional<AllianceRow> AllianceStore::Find(int64_t allianceID, bool lock) {
  // The lock is a statement of its own, so the row and its member count are queried only after any
  // wait for another event is over. For an unknown id it locks nothing, and the result is none.
  if (lock) db_.Query(std::string("SELECT id FROM alliances WHERE id = ?") + db_.LockClause(), {allianceID});
  auto rows = Rows("WHERE a.id = ?", {allianceID});
  if (rows.empty()) return std::nullopt;
  return rows[0];
}

std::optional<int64_t> AllianceStore::Create(const std::string& name, const std::string& description, int64_t ownerID,
                                             int64_t now) {
  // The key, not the name as typed, decides whether a name is taken.
  const std::string key = AccountStore::NameKey(name);
  // A create of the same name at the same time waits for this one and then inserts nothing.
  if (db_.Execute("INSERT INTO alliances (name, name_key, description, owner_id, created) VALUES (?, ?, ?, ?, ?)"
                  " ON CONFLICT (name_key) DO NOTHING",
                  {name, key, description, ownerID, now}) == 0)
    return std::nullopt;
  // Reads the new id back through the unique key, which exactly one row has by now.
  int64_t id = AsInt(db_.Query("SELECT id FROM alliances WHERE name_key = ?", {key}).at(0).at(0));
  // Makes the creator a member with OWNER status. If the account already belongs to an alliance,
  // the unique index rejects this write, so callers check the membership first.
  SetStatus(id, ownerID, AllianceStatus::OWNER, BookedWins(ownerID));
  return id;
}

void AllianceStore::SetDescription(int64_t allianceID, const std::string& description) {
  db_.Execute("UPDATE alliances SET description = ? WHERE id = ?", {description, allianceID});
}

void AllianceStore::Delete(int64_t allianceID) {
  // The tables declare no foreign key, so nothing else would clear the entries of a deleted
  // alliance.
  db_.Execute("DELETE FROM alliance_members WHERE alliance_id = ?", {allianceID});
  db_.Execute("DELETE FROM alliances WHERE id = ?", {allianceID});
}

// Returns entries of every status, pending ones included; callers that want members only must
// filter.
std::vector<AllianceMemberRow> AllianceStore::Members(int64_t allianceID) {
  std::vector<AllianceMemberRow> members;
  for (const SqlRow& row : db_.Query("SELECT m.account_id, a.display_name, m.status, m.time_won_today,"
                                     " m.time_won_yesterday, m.wins_counted FROM alliance_members m"
                                     " JOIN accounts a ON a.id = m.account_id WHERE m.alliance_id = ?"
                                     " ORDER BY m.account_id",
                                     {allianceID}))
    members.push_back({AsInt(row[0]), AsText(row[1]), AsInt(row[2]), AsInt(row[3]), AsInt(row[4]), AsInt(row[5])});
  return members;
}

std::optional<AllianceMemberRow> AllianceStore::Member(int64_t allianceID, int64_t accountID) {
  // Searches the alliance's whole list, which also supplies the player's name.
  for (const AllianceMemberRow& member : Members(allianceID))
    if (member.accountID == accountID) return member;
  return std::nullopt;
}

void AllianceStore::SetStatus(int64_t allianceID, int64_t accountID, AllianceStatus status, int64_t winsCounted) {
  const int64_t value = static_cast<int64_t>(status);
  // An update that matches no row means there is no entry yet, and only then is one inserted. An
  // existing entry keeps its win times, a new one starts with 0; the counted wins are overwritten
  // in both cases.
  if (db_.Execute("UPDATE alliance_members SET status = ?, wins_counted = ? WHERE alliance_id = ? AND account_id = ?",
                  {value, winsCounted, allianceID, accountID}) == 0)
    db_.Execute("INSERT INTO alliance_members (alliance_id, account_id, status, wins_counted) VALUES (?, ?, ?, ?)",
                {allianceID, accountID, value, winsCounted});
}

void AllianceStore::Remove(int64_t allianceID, int64_t accountID) {
  db_.Execute("DELETE FROM alliance_members WHERE alliance_id = ? AND account_id = ?", {allianceID, accountID});
}

void AllianceStore::DropPending(int64_t accountID) {
  // 0 is INVITED and 4 is REQUESTED. Memberships are left alone, so this may run before or after
  // the new one is written.
  db_.Execute("DELETE FROM alliance_members WHERE account_id = ? AND status IN (0, 4)", {accountID});
}

void AllianceStore::SetWins(int64_t allianceID, int64_t accountID, int64_t timeWonToday, int64_t timeWonYesterday,
                            int64_t winsCounted) {
  // Changes an existing entry only; without one it does nothing.
  db_.Execute("UPDATE alliance_members SET time_won_today = ?, time_won_yesterday = ?, wins_counted = ?"
              " WHERE alliance_id = ? AND account_id = ?",
              {timeWonToday, timeWonYesterday, winsCounted, allianceID, accountID});
}

std::vector<AllianceRow> AllianceStore::Invitations(int64_t accountID) {
  // The extra join cannot list an alliance twice, as there is one entry per alliance and account.
  return Rows("JOIN alliance_members i ON i.alliance_id = a.id WHERE i.account_id = ? AND i.status = 0 ORDER BY a.id",
              {accountID});
}

std::vector<AllianceRow> AllianceStore::Open(int64_t accountID, int limit) {
  // An entry of any status hides the alliance, so one the player has already asked, or is invited
  // to, is not offered again. The newest come first, and the parameters follow the order of the
  // question marks.
  return Rows("WHERE (SELECT COUNT(*) FROM alliance_members m WHERE m.alliance_id = a.id AND m.status BETWEEN 1 AND 3)"
              " < ? AND NOT EXISTS (SELECT 1 FROM alliance_members s WHERE s.alliance_id = a.id AND s.account_id = ?)"
              " ORDER BY a.id DESC LIMIT ?",
              {kMaxMembers, accountID, int64_t{limit}});
}

int64_t AllianceStore::BookedWins(int64_t accountID) {
  // SUM over no rows is NULL, which COALESCE turns into 0 for an account without statistics. The
  // query returns one row in any case, so at(0) finds it.
  return AsInt(db_.Query("SELECT COALESCE(SUM(wins), 0) FROM month_stats WHERE account_id = ?", {accountID}).at(0).at(0));
}

}  // namespace korvath::server
