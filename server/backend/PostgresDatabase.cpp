/*
 * Runs SQL on PostgreSQL through libpq, one session per connection object. Every statement, the
 * transaction ones included, passes through Run, which numbers the placeholders, sends the
 * parameters as text and turns a failure into a DatabaseError. Its kind tells a lost connection, a
 * clash with a concurrent transaction and a plain failure apart. Query and Execute own the result
 * Run returns and must clear it.
 */
#include "server/backend/PostgresDatabase.h"

#include <libpq-fe.h>

namespace korvath::server {

namespace {

// Type ids of the whole-number columns.
constexpr Oid kInt8 = 20, kInt2 = 21, kInt4 = 23;

// A transaction belongs to its session, so Begin, the statements and Commit must go through the
// same object.
class PostgresConnection : public DbConnection {
 public:
  explicit PostgresConnection(const std::string& address) : db_(PQconnectdb(address.c_str())) {
    if (PQstatus(db_) != CONNECTION_OK) {
      // The message names the host and the reason, never the password.
      std::string message = PQerrorMessage(db_);
      // libpq wants PQfinish even after a failed connect, and the destructor does not run when the
      // constructor throws. The message is copied before this frees it.
      PQfinish(db_);
      throw DatabaseError("cannot connect to PostgreSQL: " + message, DatabaseError::LOST_CONNECTION);
    }
    Execute("SET client_min_messages TO WARNING", {});
  }
  ~PostgresConnection() override { PQfinish(db_); }

  std::vector<SqlRow> Query(const std::string& sql, const std::vector<SqlValue>& params) override {
    PGresult* result = Run(sql, params);
    std::vector<SqlRow> rows;
    int columns = PQnfields(result);
    for (int r = 0; r < PQntuples(result); ++r) {
      SqlRow row;
      for (int c = 0; c < columns; ++c) {
        // Has to be asked first, since PQgetvalue returns an empty string for NULL too.
        if (PQgetisnull(result, r, c)) {
          row.emplace_back(nullptr);
          continue;
        }
        std::string text(PQgetvalue(result, r, c), PQgetlength(result, r, c));
        Oid type = PQftype(result, c);
        // Values arrive as text; whole-number columns, COUNT(*) among them, are parsed here so
        // that rows hold real integers.
        if (type == kInt8 || type == kInt4 || type == kInt2)
          row.emplace_back(AsInt(SqlValue(text)));
        else
          row.emplace_back(std::move(text));
      }
      rows.push_back(std::move(row));
    }
    PQclear(result);
    return rows;
  }

  int64_t Execute(const std::string& sql, const std::vector<SqlValue>& params) override {
    PGresult* result = Run(sql, params);
    // The row count comes as text inside the result, so it is read before PQclear.
    int64_t changed = AsInt(SqlValue(std::string(PQcmdTuples(result))));
    PQclear(result);
    return changed;
  }

  void Begin() override { Execute("BEGIN", {}); }
  void Commit() override { Execute("COMMIT", {}); }
  void Rollback() override { Execute("ROLLBACK", {}); }
  const char* LockClause() const override { return " FOR UPDATE"; }
  const char* SerialKey() const override { return "BIGSERIAL PRIMARY KEY"; }

 private:
  // "?" placeholders become $1, $2, ... (our statements hold no "?" inside literals).
  static std::string Numbered(const std::string& sql) {
    std::string out;
    int n = 0;
    for (char c : sql) {
      if (c == '?')
        out += "$" + std::to_string(++n);
      else
        out += c;
    }
    return out;
  }

  PGresult* Run(const std::string& sql, const std::vector<SqlValue>& params) {
    std::vector<std::string> texts;
    std::vector<const char*> values;
    // values points into the strings of texts. Without the reserve, growth could move those
    // strings and leave earlier pointers dangling.
    texts.reserve(params.size());
    for (const SqlValue& param : params) {
      if (std::holds_alternative<std::nullptr_t>(param)) {
        texts.emplace_back();
        values.push_back(nullptr);
      } else {
        texts.push_back(AsText(param));
        values.push_back(texts.back().c_str());
      }
    }
    // The null type list lets the server infer parameter types; the final 0 asks for text results,
    // which Query relies on.
    PGresult* result = PQexecParams(db_, Numbered(sql).c_str(), static_cast<int>(params.size()), nullptr,
                                    values.data(), nullptr, nullptr, 0);
    ExecStatusType status = PQresultStatus(result);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
      // libpq can return no result at all, for instance when out of memory; the connection then
      // holds the message. Message and state are copied before PQclear frees them.
      std::string message = result ? PQresultErrorMessage(result) : PQerrorMessage(db_);
      const char* field = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
      std::string state = field ? field : "";
      PQclear(result);
      throw DatabaseError("postgresql " + state + ": " + message, KindOf(state));
    }
    return result;
  }

  // Class 08 and an administrator's shutdown (57P01 and its kin) lose the connection; 40001 and
  // 40P01 end a transaction that met a concurrent one.
  DatabaseError::Kind KindOf(const std::string& state) const {
    if (PQstatus(db_) == CONNECTION_BAD || state.rfind("08", 0) == 0 || state.rfind("57P0", 0) == 0)
      return DatabaseError::LOST_CONNECTION;
    if (state == "40001" || state == "40P01") return DatabaseError::CONFLICT;
    return DatabaseError::FAILED;
  }

  PGconn* db_;
};

}  // namespace

PostgresDatabase::PostgresDatabase(std::string address) : address_(std::move(address)) {}

std::unique_ptr<DbConnection> PostgresDatabase::Connect() { return std::make_unique<PostgresConnection>(address_); }

}  // namespace korvath::server
