/*
 * Checks the order and number of lines that LogError writes for seven errors, six ordinary and one
 * fatal. A log callback collects the red lines and the metric lines in a single list, so their
 * sequence is tested along with their text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/LogError.h"
#include "platform/host/HeadlessHost.h"
#include "services/MetricsManager.h"

using namespace korvath;

namespace {

TEST(LogErrorTest, FirstFiveErrorsBecomeMetricsAndFatalOnesThrow) {
  HeadlessHost host;
  host.runtime().CreateObject("Metrics")->AddComponent<MetricsManager>();
  std::vector<std::string> lines;
  int id = Log::AddCallback([&](LogLevel level, const std::string& message, const std::string&) {
    EXPECT_EQ(level, LogLevel::Debug);  // never an error line, so it cannot loop back
    if (message.rfind("<color", 0) == 0 || message.rfind("LogUserMetric", 0) == 0) lines.push_back(message);
  });
  LogError::loggedErrors = 0;

  // The errors numbered 0 to 4 each get a metric. The sixth gets only its red line, and the
  // counter then stays at 5, which the fatal error prints again. That line is written before the
  // exception leaves the call.
  for (int i = 0; i < 6; ++i) LogError::Log("e" + std::to_string(i), false);
  EXPECT_THROW(LogError::Log("broken", true), FatalError);
  // The callback refers to the local list, so it must be gone before the list is.
  Log::RemoveCallback(id);

  const std::vector<std::string> expected = {
      "<color=red>e0 #0</color>", "LogUserMetric Error e0 1", "<color=red>e1 #1</color>", "LogUserMetric Error e1 1",
      "<color=red>e2 #2</color>", "LogUserMetric Error e2 1", "<color=red>e3 #3</color>", "LogUserMetric Error e3 1",
      "<color=red>e4 #4</color>", "LogUserMetric Error e4 1", "<color=red>e5 #5</color>", "<color=red>broken #5</color>"};
  EXPECT_EQ(lines, expected);
}

}  // namespace
