#pragma once

#include <string>

#include "engine/MatchContext.h"

namespace korvath {

// The one error reporter of the game, for every layer from the match core up. It lives with the
// match because it counts per match and reports through the match's metrics (MatchMetrics).
class LogError {
 public:
  static constexpr InContext<&MatchContext::loggedErrors> loggedErrors{};  // errors already sent as metrics (at most 5)

  // Writes a highlighted debug line; the first 5 errors of a run also become "Error" metrics.
  // A fatal error then throws FatalError, which abandons the current operation.
  static void Log(const std::string& message, bool fatal = true);
};

// An error text as it may leave the device: secrets, addresses and paths replaced, cut to
// kMaxUploadedErrorBytes at a character boundary.
constexpr size_t kMaxUploadedErrorBytes = 240;
std::string ScrubForUpload(const std::string& message);

}  // namespace korvath
