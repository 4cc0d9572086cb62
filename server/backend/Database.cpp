/*
 * Reads SQL values as numbers or text whichever way a store returned them, with null as 0 or "",
 * and picks the store by its address.
 */
#include "server/backend/Database.h"

#include <charconv>

#include "server/backend/PostgresDatabase.h"
#include "server/backend/SqliteDatabase.h"

namespace korvath::server {

int64_t AsInt(const SqlValue& value) {
  if (const auto* number = std::get_if<int64_t>(&value)) return *number;
  if (const auto* text = std::get_if<std::string>(&value)) {
    // Stays 0 when the text has no leading number or one too large; "12abc" gives 12.
    int64_t number = 0;
    std::from_chars(text->data(), text->data() + text->size(), number);
    return number;
  }
  return 0;
}

std::string AsText(const SqlValue& value) {
  if (const auto* text = std::get_if<std::string>(&value)) return *text;
  if (const auto* number = std::get_if<int64_t>(&value)) return std::to_string(*number);
  return "";
}

std::unique_ptr<Database> OpenDatabase(const std::string& address) {
  if (address.rfind("postgresql://", 0) == 0 || address.rfind("postgres://", 0) == 0)
    return std::make_unique<PostgresDatabase>(address);
  return std::make_unique<SqliteDatabase>(address);
}

}  // namespace korvath::server
