/*
 * Writes every error as a numbered debug line, passes the early ones on as metrics and throws
 * last, so a fatal error is recorded first.
 */
#include "services/LogError.h"

#include "platform/runtime/Log.h"
#include "services/MetricsManager.h"

namespace korvath {

void LogError::Log(const std::string& message, bool fatal) {
  korvath::Log::Debug("<color=red>" + message + " #" + std::to_string(loggedErrors) + "</color>");
  if (loggedErrors <= 4) {
    if (MetricsManager::instance) MetricsManager::instance->LogUserMetric("Error", 1, message, "");
    ++loggedErrors;
  }
  if (fatal) throw FatalError(message);
}

}  // namespace korvath
