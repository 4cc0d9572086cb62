/*
 * Steps an FPSDisplay frame by frame and reads its reports back from the scene's log lines. One
 * report is three lines: the spikes of the 15 band, those of the 30 band and the average. The
 * first is due after 10 s and the following ones 180 s apart.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "presentation/FPSDisplay.h"
#include "presentation/PresentationSeams.h"
#include "services/MetricsManager.h"
#include "tests/presentation/PresentationScene.h"

using namespace korvath;
using namespace korvath::presentationtest;

namespace {

class FPSDisplayTest : public ::testing::Test {
 protected:
  // The members declared at the end of the class are set up before this body runs, so scene can be
  // used here.
  FPSDisplayTest() {
    scene.rt.CreateObject("Metrics")->AddComponent<MetricsManager>();
    fps = scene.rt.CreateObject("FPS")->AddComponent<FPSDisplay>();
  }
  // Frames of dt seconds for the given time.
  void Run(double seconds, double dt) {
    // The 0.5 rounds to the nearest whole frame; a quotient just under 630 would otherwise lose a
    // frame.
    for (int frame = 0; frame < static_cast<int>(seconds / dt + 0.5); ++frame) Frame(dt);
  }
  // The clock and the runtime move by the same step, so both agree on the time.
  void Frame(double dt) {
    scene.host.clock().Advance(dt);
    scene.rt.Tick(dt);
  }
  std::vector<std::string> Reports() const {
    std::vector<std::string> lines;
    for (const std::string& line : scene.logLines)
      if (line.rfind("LogUserMetric FPS", 0) == 0) lines.push_back(line);
    return lines;
  }
  PresentationScene scene;
  FPSDisplay* fps = nullptr;
};

TEST_F(FPSDisplayTest, ASteadySixtyReportsNoSpikesAndSixty) {
  Run(10.5, 1.0 / 60);
  EXPECT_EQ(Reports(), (std::vector<std::string>{"LogUserMetric FPS 15 0", "LogUserMetric FPS 30 0",
                                                 "LogUserMetric FPS AVG 60"}));
  EXPECT_EQ(fps->fpsCount, 0);  // a new period
  EXPECT_EQ(fps->_totalMetricsToLog, 9);
}

TEST_F(FPSDisplayTest, SamplesCountInAtMostOneSpikeBand) {
  struct Case {
    float frameTime;
    int spikes15, spikes30;
  };
  // A sample exactly on a limit falls outside that band: 1/15 counts for the 30 band and 1/30 for
  // none. A frame of 1/10 counts for the 15 band alone.
  const Case cases[] = {{1 / 10.0f, 1, 0}, {1 / 15.0f, 0, 1}, {1 / 20.0f, 0, 1}, {1 / 30.0f, 0, 0}, {1 / 60.0f, 0, 0}};
  for (const Case& c : cases) {
    fps->spikes15 = fps->spikes30 = fps->fpsCount = 0;
    fps->deltaTime = c.frameTime;
    fps->Sample();
    EXPECT_EQ(fps->spikes15, c.spikes15) << 1 / c.frameTime;
    EXPECT_EQ(fps->spikes30, c.spikes30) << 1 / c.frameTime;
    EXPECT_EQ(fps->fpsCount, 1);
  }
}

TEST_F(FPSDisplayTest, FramesWithoutTimeAndHiddenPagesAreSkipped) {
  // Frames of no time leave the smoothing alone: no sample, and no average goes out.
  for (int frame = 0; frame < 5; ++frame) Frame(0);
  EXPECT_EQ(fps->deltaTime, 0);
  EXPECT_EQ(fps->fpsCount, 0);
  PresentationSeams::pageVisible = [] { return false; };
  Run(10.5, 1.0 / 60);
  EXPECT_TRUE(Reports().empty()) << "no report while the page is hidden";
  PresentationSeams::pageVisible = nullptr;
  int carried = fps->fpsCount;
  EXPECT_EQ(carried, 0);  // hidden: no samples either
  // Visible again: the next report comes 180 s after the first one was due.
  Run(181, 1.0 / 30);
  std::vector<std::string> reports = Reports();
  // Three lines are one report, so nothing was made up for the hidden time.
  ASSERT_EQ(reports.size(), 3u);
  EXPECT_EQ(reports[2], "LogUserMetric FPS AVG 30");
}

TEST_F(FPSDisplayTest, AtMostTenReports) {
  fps->_totalMetricsToLog = 2;
  // The 550 s have room for more than two reports, but two were left: 2 times 3 lines.
  Run(10 + 180 * 3, 0.5);
  EXPECT_EQ(Reports().size(), 6u);
}

}  // namespace
