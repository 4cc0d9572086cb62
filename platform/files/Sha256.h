#pragma once

#include <string>
#include <string_view>

namespace korvath {

// The SHA-256 digest of bytes, as 64 lower-case hex digits.
class Sha256 {
 public:
  static std::string Hex(std::string_view bytes);
};

}  // namespace korvath
