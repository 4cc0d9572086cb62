#pragma once

#include <string>

#include "server/backend/Database.h"

namespace korvath::server {

// A PostgreSQL database through libpq, shared by any number of server processes.
class PostgresDatabase : public Database {
 public:
  explicit PostgresDatabase(std::string address);
  std::unique_ptr<DbConnection> Connect() override;
  const char* Kind() const override { return "postgresql"; }

 private:
  std::string address_;
};

}  // namespace korvath::server
