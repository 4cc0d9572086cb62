#pragma once

#include <string>

#include "server/backend/Database.h"

namespace korvath::server {

// One SQLite file in WAL mode; every worker has its own connection.
class SqliteDatabase : public Database {
 public:
  explicit SqliteDatabase(std::string path);
  std::unique_ptr<DbConnection> Connect() override;
  const char* Kind() const override { return "sqlite"; }

 private:
  std::string path_;
};

}  // namespace korvath::server
