#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/network/IRoomService.h"

namespace korvath {

// The lobby filter of a random join: comparisons of integer properties with whole numbers joined
// by AND, as in "C0 >= 110 AND C0 <= 130 AND C1 = 7". The operators are = <> < <= > >=.
class RoomFilter {
 public:
  static std::optional<RoomFilter> Parse(const std::string& text);  // none when malformed

  // Every comparison holds; a property that is missing fails its comparison. The empty filter
  // matches every room.
  bool Matches(const RoomProperties& properties) const;

 private:
  enum class Op { Equal, NotEqual, Less, LessOrEqual, Greater, GreaterOrEqual };
  struct Clause {
    std::string property;
    Op op;
    int64_t value;
  };
  std::vector<Clause> clauses_;
};

}  // namespace korvath
