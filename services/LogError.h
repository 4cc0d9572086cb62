#pragma once

#include <string>

#include "engine/MatchContext.h"

namespace korvath {

// The one error reporter of the game.
class LogError {
 public:
  static constexpr InContext<&MatchContext::loggedErrors> loggedErrors{};  // errors already sent as metrics (at most 5)

  // Writes a highlighted debug line; the first 5 errors of a run also become "Error" metrics.
  // A fatal error then throws FatalError, which abandons the current operation.
  static void Log(const std::string& message, bool fatal = true);
};

}  // namespace korvath
