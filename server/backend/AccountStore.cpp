#include "server/backend/AccountStore.h"

#include <algorithm>
#include <cctype>
#include <ctime>

#include "server/backend/Economy.h"

namespace korvath::server {

using nlohmann::json;

// User names are unique without regard to case.
std::string AccountStore::NameKey(const std::string& name) {
  std::string key = name;
  std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
  return key;
}

void AccountStore::CreateSchema() {
  const std::string serial = db_.SerialKey();
  db_.Execute("CREATE TABLE IF NOT EXISTS accounts (id " + serial +
              ", name_key TEXT NOT NULL UNIQUE, user_name TEXT NOT NULL, display_name TEXT NOT NULL,"
              " password_hash TEXT NOT NULL, role TEXT NOT NULL, email TEXT NOT NULL DEFAULT '',"
              " created BIGINT NOT NULL, profile TEXT NOT NULL)");
  db_.Execute("CREATE TABLE IF NOT EXISTS sessions (token_hash TEXT PRIMARY KEY, account_id BIGINT NOT NULL,"
              " expires BIGINT NOT NULL)");
  db_.Execute("CREATE INDEX IF NOT EXISTS sessions_account ON sessions (account_id)");
  db_.Execute("CREATE TABLE IF NOT EXISTS month_stats (account_id BIGINT NOT NULL, month BIGINT NOT NULL,"
              " score BIGINT NOT NULL, wins BIGINT NOT NULL, losses BIGINT NOT NULL, abandons BIGINT NOT NULL,"
              " ties BIGINT NOT NULL, PRIMARY KEY (account_id, month))");
  db_.Execute("CREATE INDEX IF NOT EXISTS month_stats_score ON month_stats (month, score)");
  db_.Execute("CREATE TABLE IF NOT EXISTS metrics (id " + serial +
              ", account_id BIGINT NOT NULL, received BIGINT NOT NULL, data TEXT NOT NULL)");
}

namespace {

// An account with two rivals or fewer holds the starter rivals too, as an offline save does.
void AddStarterRivals(json& profile) {
  json& rivals = profile["unlockedRivals"];
  if (rivals.size() > 2) return;
  for (const std::string& starter : Economy::kStarterRivals) {
    bool present = std::any_of(rivals.begin(), rivals.end(), [&](const json& r) { return r.value("rivalID", "") == starter; });
    if (!present)
      rivals.push_back({{"rivalID", starter}, {"xp", Economy::kStarterRivalXP}, {"pinnedCards", json::array()}});
  }
}

}  // namespace

json AccountStore::NewProfile() {
  json profile{{"coins", 0},
              {"science", 0},
              {"cardPacks", 0},
              {"packsSinceEpic", 0},
              {"unlockedCards", json::array()},
              {"flags", json::array()},
              {"unlockedRivals", json::array()},
              {"currentQuests", json::array()},
              {"completedIntroQuests", json::array()},
              {"tutorialsCompleted", json::array()},
              {"lastQuestTime", 0},
              {"lastQuestDismissTime", 0},
              {"lastMonthlyStatsRewardTime", 0},
              {"ownedCampaigns", json::array()},
              {"completedMPGames", 0},
              {"completedSoloGames", 0},
              {"customEmotes", json::array()},
              {"vendors", json::array()},
              {"serverSaveCount", 0}};
  AddStarterRivals(profile);
  return profile;
}

std::optional<int64_t> AccountStore::CreateAccount(const std::string& userName, const std::string& displayName,
                                                   const std::string& passwordHash, const std::string& role,
                                                   int64_t now) {
  std::string key = NameKey(userName);
  if (!db_.Query("SELECT id FROM accounts WHERE name_key = ?", {key}).empty()) return std::nullopt;
  db_.Execute("INSERT INTO accounts (name_key, user_name, display_name, password_hash, role, created, profile)"
              " VALUES (?, ?, ?, ?, ?, ?, ?)",
              {key, userName, displayName, passwordHash, role, now, NewProfile().dump()});
  auto rows = db_.Query("SELECT id FROM accounts WHERE name_key = ?", {key});
  return AsInt(rows.at(0).at(0));
}

std::optional<std::pair<int64_t, std::string>> AccountStore::FindLogin(const std::string& userName) {
  auto rows = db_.Query("SELECT id, password_hash FROM accounts WHERE name_key = ?", {NameKey(userName)});
  if (rows.empty()) return std::nullopt;
  return std::make_pair(AsInt(rows[0][0]), AsText(rows[0][1]));
}

std::optional<std::string> AccountStore::PasswordHash(int64_t accountID) {
  auto rows = db_.Query("SELECT password_hash FROM accounts WHERE id = ?", {accountID});
  if (rows.empty()) return std::nullopt;
  return AsText(rows[0][0]);
}

void AccountStore::SetPasswordHash(int64_t accountID, const std::string& hash) {
  db_.Execute("UPDATE accounts SET password_hash = ? WHERE id = ?", {hash, accountID});
}

void AccountStore::SetEmail(int64_t accountID, const std::string& email) {
  db_.Execute("UPDATE accounts SET email = ? WHERE id = ?", {email, accountID});
}

void AccountStore::Lock(int64_t accountID) {
  db_.Query(std::string("SELECT id FROM accounts WHERE id = ?") + db_.LockClause(), {accountID});
}

std::optional<Account> AccountStore::Load(int64_t accountID, bool lock) {
  std::string sql = "SELECT id, display_name, role, created, profile FROM accounts WHERE id = ?";
  if (lock) sql += db_.LockClause();
  auto rows = db_.Query(sql, {accountID});
  if (rows.empty()) return std::nullopt;
  Account account;
  account.id = AsInt(rows[0][0]);
  account.displayName = AsText(rows[0][1]);
  account.role = AsText(rows[0][2]);
  account.created = AsInt(rows[0][3]);
  account.profile = json::parse(AsText(rows[0][4]));
  // Keys added to the profile after an account was made start at their new-account value.
  const json fresh = NewProfile();
  for (const auto& [key, value] : fresh.items())
    if (!account.profile.contains(key)) account.profile[key] = value;
  AddStarterRivals(account.profile);
  return account;
}

void AccountStore::SaveProfile(Account& account) {
  account.profile["serverSaveCount"] = account.profile["serverSaveCount"].get<int>() + 1;
  db_.Execute("UPDATE accounts SET profile = ? WHERE id = ?", {account.profile.dump(), account.id});
}

void AccountStore::AddSession(const std::string& tokenHash, int64_t accountID, int64_t expires) {
  db_.Execute("DELETE FROM sessions WHERE account_id = ? AND expires < ?", {accountID, expires - kSessionSeconds});
  db_.Execute("INSERT INTO sessions (token_hash, account_id, expires) VALUES (?, ?, ?)",
              {tokenHash, accountID, expires});
}

std::optional<int64_t> AccountStore::SessionAccount(const std::string& tokenHash, int64_t now) {
  auto rows = db_.Query("SELECT account_id FROM sessions WHERE token_hash = ? AND expires > ?", {tokenHash, now});
  if (rows.empty()) return std::nullopt;
  return AsInt(rows[0][0]);
}

void AccountStore::DropSession(const std::string& tokenHash) {
  db_.Execute("DELETE FROM sessions WHERE token_hash = ?", {tokenHash});
}

void AccountStore::DropSessions(int64_t accountID) {
  db_.Execute("DELETE FROM sessions WHERE account_id = ?", {accountID});
}

int64_t AccountStore::MonthNumber(int64_t unixSeconds) {
  std::time_t time = static_cast<std::time_t>(unixSeconds);
  std::tm utc{};
  gmtime_r(&time, &utc);
  return (utc.tm_year + 1900) * int64_t{12} + utc.tm_mon;
}

void AccountStore::AddToMonth(int64_t accountID, int64_t month, const MonthStats& delta) {
  auto rows = db_.Query("SELECT score, wins, losses, abandons, ties FROM month_stats WHERE account_id = ? AND month = ?",
                        {accountID, month});
  // No count goes below 0: a score penalty at 0 and a taken-back abandon that was never booked stop there.
  auto add = [&](size_t column, int64_t value) {
    return std::max<int64_t>(0, (rows.empty() ? 0 : AsInt(rows[0][column])) + value);
  };
  std::vector<SqlValue> values = {add(0, delta.score), add(1, delta.wins), add(2, delta.losses),
                                  add(3, delta.abandons), add(4, delta.ties), accountID, month};
  if (rows.empty())
    db_.Execute("INSERT INTO month_stats (score, wins, losses, abandons, ties, account_id, month)"
                " VALUES (?, ?, ?, ?, ?, ?, ?)",
                values);
  else
    db_.Execute("UPDATE month_stats SET score = ?, wins = ?, losses = ?, abandons = ?, ties = ?"
                " WHERE account_id = ? AND month = ?",
                values);
}

std::optional<MonthStats> AccountStore::Month(int64_t accountID, int64_t month) {
  auto rows = db_.Query("SELECT score, wins, losses, abandons, ties FROM month_stats WHERE account_id = ? AND month = ?",
                        {accountID, month});
  if (rows.empty()) return std::nullopt;
  MonthStats stats{AsInt(rows[0][0]), AsInt(rows[0][1]), AsInt(rows[0][2]), AsInt(rows[0][3]), AsInt(rows[0][4])};
  stats.position =
      AsInt(db_.Query("SELECT COUNT(*) FROM month_stats WHERE month = ? AND score > ?", {month, stats.score})[0][0]) + 1;
  stats.entryCount = Entries(month);
  return stats;
}

int64_t AccountStore::Entries(int64_t month) {
  return AsInt(db_.Query("SELECT COUNT(*) FROM month_stats WHERE month = ?", {month})[0][0]);
}

std::optional<std::pair<int64_t, MonthStats>> AccountStore::BestMonth(int64_t accountID) {
  auto rows = db_.Query("SELECT month FROM month_stats WHERE account_id = ? ORDER BY score DESC, month DESC LIMIT 1",
                        {accountID});
  if (rows.empty()) return std::nullopt;
  int64_t month = AsInt(rows[0][0]);
  return std::make_pair(month, *Month(accountID, month));
}

void AccountStore::ResetStats(int64_t accountID) {
  db_.Execute("DELETE FROM month_stats WHERE account_id = ?", {accountID});
}

void AccountStore::SaveMetrics(int64_t accountID, int64_t now, const std::string& data) {
  db_.Execute("INSERT INTO metrics (account_id, received, data) VALUES (?, ?, ?)", {accountID, now, data});
}

}  // namespace korvath::server
