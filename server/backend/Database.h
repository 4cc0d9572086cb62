#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace korvath::server {

// One SQL value: null, a whole number or a text.
using SqlValue = std::variant<std::nullptr_t, int64_t, std::string>;
using SqlRow = std::vector<SqlValue>;

int64_t AsInt(const SqlValue& value);
std::string AsText(const SqlValue& value);

struct DatabaseError : std::runtime_error {
  // A lost connection (the database restarted) and a transaction the database gave up on to
  // keep concurrent ones apart (a deadlock, a serialisation failure) may be retried once.
  enum Kind { FAILED, LOST_CONNECTION, CONFLICT };
  explicit DatabaseError(const std::string& what, Kind kind = FAILED) : std::runtime_error(what), kind(kind) {}
  bool retryable() const { return kind != FAILED; }
  Kind kind;
};

// One connection, used by one thread at a time. Statements take their values as parameters
// written "?" (never spliced into the text); each store turns them into its own form.
class DbConnection {
 public:
  virtual ~DbConnection() = default;
  virtual std::vector<SqlRow> Query(const std::string& sql, const std::vector<SqlValue>& params = {}) = 0;
  // Rows changed by the last statement.
  virtual int64_t Execute(const std::string& sql, const std::vector<SqlValue>& params = {}) = 0;
  // A write transaction: SQLite takes the write lock at once; PostgreSQL locks rows read with
  // LockClause().
  virtual void Begin() = 0;
  virtual void Commit() = 0;
  virtual void Rollback() = 0;
  // Appended to a SELECT that reads rows the transaction will change.
  virtual const char* LockClause() const = 0;
  // The schema's auto-numbered key column type.
  virtual const char* SerialKey() const = 0;
};

// Where the backend keeps its data: opens connections for the worker threads.
class Database {
 public:
  virtual ~Database() = default;
  virtual std::unique_ptr<DbConnection> Connect() = 0;
  virtual const char* Kind() const = 0;
};

// "postgresql://..." or "postgres://..." opens PostgreSQL; anything else is a SQLite file.
std::unique_ptr<Database> OpenDatabase(const std::string& address);

// Runs body inside a write transaction; rolls back when it throws.
template <typename Body>
auto InTransaction(DbConnection& db, Body&& body) {
  db.Begin();
  try {
    if constexpr (std::is_void_v<decltype(body())>) {
      body();
      db.Commit();
    } else {
      auto result = body();
      db.Commit();
      return result;
    }
  } catch (...) {
    try {
      db.Rollback();
    } catch (...) {
    }
    throw;
  }
}

}  // namespace korvath::server
