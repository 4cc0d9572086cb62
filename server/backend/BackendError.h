#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace korvath::server {

// A refused request: the text the player may see, with its code, e.g. "Not enough coins (code 3)".
struct BackendError : std::runtime_error {
  enum Code {
    MALFORMED = 1,
    NOT_AUTHENTICATED = 2,
    NOT_ENOUGH = 3,
    ALREADY_DONE = 4,
    NOT_ALLOWED = 5,
    UNKNOWN_EVENT = 6,
    BAD_VALUE = 7,
    NAME_TAKEN = 8,
    BAD_CREDENTIALS = 9,
    SERVER = 10,
    TOO_MANY = 11,  // try again after retryAfter seconds
    BUSY = 12,
  };
  BackendError(Code code, const std::string& text, int64_t retryAfter = 0)
      : std::runtime_error(text + " (code " + std::to_string(code) + ")"), code(code), retryAfter(retryAfter) {}
  Code code;
  int64_t retryAfter;
};

}  // namespace korvath::server
