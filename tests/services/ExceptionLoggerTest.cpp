/*
 * Checks how errors logged on any thread and exceptions thrown in updates reach LogError through
 * the ExceptionLogger component, and how error text is cleaned before upload. The first two tests
 * run a headless host and read the red debug lines that LogError writes, captured by a log
 * callback. They set the static error counter to zero first, because its value is part of the
 * printed text. The last test calls the cleaning function alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/LogError.h"
#include "platform/host/HeadlessHost.h"
#include "services/ExceptionLogger.h"
#include "services/MetricsManager.h"

using namespace korvath;

namespace {

std::vector<std::string> RedLines(const std::vector<std::string>& lines) {
  std::vector<std::string> red;
  for (const auto& line : lines)
    if (line.rfind("<color=red>", 0) == 0) red.push_back(line);
  return red;
}

// Collects debug lines for as long as it lives. The list is declared before the id, so it exists
// when the callback is registered. The callback holds this object's address, so an instance must
// stay where it was made.
struct CapturedLines {
  std::vector<std::string> lines;
  int id = Log::AddCallback([this](LogLevel level, const std::string& message, const std::string&) {
    if (level == LogLevel::Debug) lines.push_back(message);
  });
  ~CapturedLines() { Log::RemoveCallback(id); }
};

TEST(ExceptionLoggerTest, WorkerThreadErrorReachesLogErrorOnceOnTheNextFrame) {
  HeadlessHost host;
  host.runtime().CreateObject("Metrics")->AddComponent<MetricsManager>();
  host.runtime().CreateObject("ExceptionLogger")->AddComponent<ExceptionLogger>();
  LogError::loggedErrors = 0;
  CapturedLines captured;

  // The thread is joined before anything is read, so its three calls are finished and the captured
  // list isn't touched from two threads at once.
  std::thread([] {
    Log::Error("disk full", " at worker");
    Log::Warning("only a warning");
    Log::Debug("only a line");
  }).join();
  EXPECT_TRUE(RedLines(captured.lines).empty());  // nothing before the frame
  // The first frame passes the error on; the second would expose a repeat. The warning and the
  // debug line must not turn red.
  host.RunFrames(1);
  host.RunFrames(1);
  EXPECT_EQ(RedLines(captured.lines), std::vector<std::string>{"<color=red>Errordisk full at worker #0</color>"});
}

TEST(ExceptionLoggerTest, AnExceptionInAnUpdateIsReportedAsException) {
  // Throws in each frame it is updated, so more than one red line may follow. That is why only the
  // first is checked, and only up to the place where the text names its source.
  struct Thrower : Component {
    void Update() override { throw std::runtime_error("boom"); }
  };
  HeadlessHost host;
  host.runtime().CreateObject("ExceptionLogger")->AddComponent<ExceptionLogger>();
  host.runtime().CreateObject("Thrower")->AddComponent<Thrower>();
  LogError::loggedErrors = 0;
  CapturedLines captured;
  host.RunFrames(2);
  auto red = RedLines(captured.lines);
  ASSERT_FALSE(red.empty());
  EXPECT_EQ(red.front().rfind("<color=red>Exceptionboom in ", 0), 0u) << red.front();
}

TEST(ExceptionLoggerTest, ErrorTextsAreScrubbedAndCutBeforeUpload) {
  struct ScrubCase {
    std::string in;
    std::string out;
  };
  // The last case has nothing private in it and must come through unchanged.
  const ScrubCase cases[] = {
      {"login failed token=abc123secret for bob", "login failed token=<secret> for bob"},
      {"POST http://10.0.0.5:7700/event?x=1 refused", "POST <url> refused"},
      {"peer 192.168.1.20:5055 gone", "peer <address> gone"},
      {"cannot open /home/ann/.local/share/korvath/user.dat", "cannot open <path>"},
      {"mail ann@example.org bounced", "mail <email> bounced"},
      {"key 0f3a9c2b7d1e4f5a6b8c9d0e1f2a3b4c", "key <secret>"},
      {"Card not found: Weaponsmith", "Card not found: Weaponsmith"},
  };
  for (const auto& c : cases) EXPECT_EQ(ScrubForUpload(c.in), c.out) << c.in;
  // Two characters of two bytes each sit at 238 to 239 and 240 to 241. The limit of 240 falls
  // exactly between them, so the first stays whole and the second goes entirely.
  std::string longText(300, 'x');
  longText[238] = '\xc3';
  longText[239] = '\xa9';
  longText[240] = '\xc3';
  longText[241] = '\xa9';
  EXPECT_EQ(ScrubForUpload(longText).size(), 240u);
}

}  // namespace
