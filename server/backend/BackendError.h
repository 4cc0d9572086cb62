#pragma once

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
  };
  BackendError(Code code, const std::string& text)
      : std::runtime_error(text + " (code " + std::to_string(code) + ")"), code(code) {}
  Code code;
};

}  // namespace korvath::server
