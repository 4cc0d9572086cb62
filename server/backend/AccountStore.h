#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "server/backend/Database.h"

namespace korvath::server {

// An account as the events see it, read inside the event's transaction.
struct Account {
  int64_t id = 0;
  std::string displayName;
  std::string role;            // "player", "operator" or "admin"
  int64_t created = 0;
  nlohmann::json profile;      // the progress document (NewProfile's keys)
  bool admin() const { return role == "admin"; }
  bool operatorRole() const { return role == "operator" || admin(); }  // may watch the game's events
};

// Month statistics of one account.
struct MonthStats {
  int64_t score = 0, wins = 0, losses = 0, abandons = 0, ties = 0, position = 0, entryCount = 0;
};

// The backend's tables, through one connection. Every statement is parameterised.
class AccountStore {
 public:
  static constexpr int64_t kSessionSeconds = 30 * 24 * 3600;

  explicit AccountStore(DbConnection& db) : db_(db) {}
  DbConnection& db() { return db_; }

  void CreateSchema();
  static nlohmann::json NewProfile();
  // Names compared without regard to (ASCII) case.
  static std::string NameKey(const std::string& name);

  // Accounts. CreateAccount returns none when the user name is taken.
  std::optional<int64_t> CreateAccount(const std::string& userName, const std::string& displayName,
                                       const std::string& passwordHash, const std::string& role, int64_t now);
  // The account id and password hash of a user name.
  std::optional<std::pair<int64_t, std::string>> FindLogin(const std::string& userName);
  std::optional<std::string> PasswordHash(int64_t accountID);
  void SetPasswordHash(int64_t accountID, const std::string& hash);
  void SetEmail(int64_t accountID, const std::string& email);
  // Reads the account; with lock, the row stays locked until the transaction ends.
  std::optional<Account> Load(int64_t accountID, bool lock);
  // Locks the account's row for the transaction, as the account's own events do (Load with lock).
  void Lock(int64_t accountID);
  // Writes the profile back and counts one more server save.
  void SaveProfile(Account& account);

  // Sessions, kept by the hash of their token.
  void AddSession(const std::string& tokenHash, int64_t accountID, int64_t expires);
  std::optional<int64_t> SessionAccount(const std::string& tokenHash, int64_t now);
  void DropSession(const std::string& tokenHash);
  void DropSessions(int64_t accountID);

  // Ladder. Months are numbered year * 12 + month - 1 (UTC).
  static int64_t MonthNumber(int64_t unixSeconds);
  void AddToMonth(int64_t accountID, int64_t month, const MonthStats& delta);
  std::optional<MonthStats> Month(int64_t accountID, int64_t month);
  int64_t Entries(int64_t month);  // entries of the month's leaderboard
  std::optional<std::pair<int64_t, MonthStats>> BestMonth(int64_t accountID);
  void ResetStats(int64_t accountID);

  void SaveMetrics(int64_t accountID, int64_t now, const std::string& data);

 private:
  DbConnection& db_;
};

}  // namespace korvath::server
