#pragma once

// The card, rival and bot-name tables of the source tree, which the tests play with.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/HeadlessMatch.h"

namespace korvath::test {

// Read once for the test program; none when they do not read, and the test that asked fails
// with the reason.
inline const MatchTables* SourceTables() {
  static std::string error;
  static const std::optional<MatchTables> tables = MatchTables::Read(KORVATH_SOURCE_DATA_DIR, error);
  if (!tables) ADD_FAILURE() << error;
  return tables ? &*tables : nullptr;
}

// The same for what needs tables whatever happens: empty ones when they do not read.
inline const MatchTables& SourceTablesOrEmpty() {
  static const MatchTables empty;
  const MatchTables* tables = SourceTables();
  return tables ? *tables : empty;
}

}  // namespace korvath::test
