/*
 * Runs the backend's SQL against a SQLite file, with one sqlite3 handle per connection that is
 * closed when the connection goes. Query and Execute take the same path: Prepare compiles the text
 * and binds the values, a loop steps the statement to its end, and Finish releases it and turns a
 * failure into a DatabaseError. The transaction calls are ordinary statements sent through
 * Execute, so they wait for locks and fail in the same way.
 */
#include "server/backend/SqliteDatabase.h"

#include <sqlite3.h>

namespace korvath::server {

namespace {

// In bytes: 16 << 20 is 16,777,216, or 16 MiB.
constexpr int64_t kWalBytesKept = 16 << 20;

class SqliteConnection : public DbConnection {
 public:
  explicit SqliteConnection(const std::string& path) {
    // NOMUTEX leaves out SQLite's own locking of the handle, so a connection may serve only one
    // thread at a time.
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
      // A failed open still sets the handle unless memory ran out, and the message belongs to it,
      // so it is copied before the close.
      std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
      sqlite3_close(db_);
      throw DatabaseError("cannot open " + path + ": " + message);
    }
    sqlite3_busy_timeout(db_, 10000);
    Execute("PRAGMA journal_mode=WAL", {});
    // In WAL mode this skips the sync at each commit: a power cut may lose the latest commits but
    // does not corrupt the file.
    Execute("PRAGMA synchronous=NORMAL", {});
    // After each checkpoint the write-ahead log is cut back to this size, so a burst of writes
    // cannot leave it hundreds of megabytes long.
    Execute("PRAGMA journal_size_limit=" + std::to_string(kWalBytesKept), {});
    // SQLite keeps this setting per connection, so each new one has to turn it on.
    Execute("PRAGMA foreign_keys=ON", {});
  }
  ~SqliteConnection() override { sqlite3_close(db_); }

  std::vector<SqlRow> Query(const std::string& sql, const std::vector<SqlValue>& params) override {
    sqlite3_stmt* statement = Prepare(sql, params);
    std::vector<SqlRow> rows;
    int status;
    while ((status = sqlite3_step(statement)) == SQLITE_ROW) {
      SqlRow row;
      int columns = sqlite3_column_count(statement);
      for (int i = 0; i < columns; ++i) {
        switch (sqlite3_column_type(statement, i)) {
          case SQLITE_NULL: row.emplace_back(nullptr); break;
          case SQLITE_INTEGER: row.emplace_back(static_cast<int64_t>(sqlite3_column_int64(statement, i))); break;
          default: {
            // Reals and blobs land here too, so a real 1.5 comes back as the string "1.5". The
            // text is fetched before its length because the conversion can change the byte count;
            // that count keeps embedded zero bytes.
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, i));
            row.emplace_back(std::string(text ? text : "", sqlite3_column_bytes(statement, i)));
          }
        }
      }
      rows.push_back(std::move(row));
    }
    Finish(statement, status);
    return rows;
  }

  int64_t Execute(const std::string& sql, const std::vector<SqlValue>& params) override {
    sqlite3_stmt* statement = Prepare(sql, params);
    int status;
    while ((status = sqlite3_step(statement)) == SQLITE_ROW) {
    }
    Finish(statement, status);
    // Counts the rows of the latest INSERT, UPDATE or DELETE; other statements leave the number as
    // it was.
    return sqlite3_changes64(db_);
  }

  // IMMEDIATE takes the write lock at once, so a transaction that reads first cannot fail later
  // when it turns to writing.
  void Begin() override { Execute("BEGIN IMMEDIATE", {}); }
  void Commit() override { Execute("COMMIT", {}); }
  void Rollback() override { Execute("ROLLBACK", {}); }
  const char* LockClause() const override { return ""; }
  const char* SerialKey() const override { return "INTEGER PRIMARY KEY AUTOINCREMENT"; }

 private:
  sqlite3_stmt* Prepare(const std::string& sql, const std::vector<SqlValue>& params) {
    sqlite3_stmt* statement = nullptr;
    // Only the first statement in sql is compiled; text after it is ignored.
    if (sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &statement, nullptr) != SQLITE_OK)
      throw DatabaseError(std::string("sqlite: ") + sqlite3_errmsg(db_));
    for (size_t i = 0; i < params.size(); ++i) {
      // SQLite numbers parameters from 1, so params[0] fills the first placeholder.
      int index = static_cast<int>(i + 1);
      if (const auto* number = std::get_if<int64_t>(&params[i]))
        sqlite3_bind_int64(statement, index, *number);
      else if (const auto* text = std::get_if<std::string>(&params[i]))
        sqlite3_bind_text(statement, index, text->data(), static_cast<int>(text->size()), SQLITE_TRANSIENT);
      else
        sqlite3_bind_null(statement, index);
    }
    return statement;
  }

  // Finalizes before the check so the statement is released on both paths; the handle still holds
  // the failed step's message afterwards.
  void Finish(sqlite3_stmt* statement, int status) {
    sqlite3_finalize(statement);
    if (status != SQLITE_DONE) throw DatabaseError(std::string("sqlite: ") + sqlite3_errmsg(db_));
  }

  sqlite3* db_ = nullptr;
};

}  // namespace

SqliteDatabase::SqliteDatabase(std::string path) : path_(std::move(path)) {}

std::unique_ptr<DbConnection> SqliteDatabase::Connect() { return std::make_unique<SqliteConnection>(path_); }

}  // namespace korvath::server
