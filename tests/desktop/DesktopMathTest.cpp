#include <gtest/gtest.h>

#include "platform/desktop/FramePacer.h"
#include "platform/desktop/Letterbox.h"

using namespace korvath;

TEST(LetterboxTest, FitsSixteenByNineWithBars) {
  struct Case {
    int w, h;
    int x, y, width, height;
    float scale;
  } cases[] = {
      {1280, 720, 0, 0, 1280, 720, 1.0f},
      {1920, 1080, 0, 0, 1920, 1080, 1.5f},
      {1280, 1024, 0, 152, 1280, 720, 1.0f},  // bars above and below
      {2000, 720, 360, 0, 1280, 720, 1.0f},   // bars left and right
      {640, 480, 0, 60, 640, 360, 0.5f},
  };
  for (const auto& c : cases) {
    Letterbox box = Letterbox::Fit(c.w, c.h);
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    EXPECT_EQ(box.x, c.x);
    EXPECT_EQ(box.y, c.y);
    EXPECT_EQ(box.width, c.width);
    EXPECT_EQ(box.height, c.height);
    EXPECT_FLOAT_EQ(box.scale, c.scale);
  }
  Letterbox degenerate = Letterbox::Fit(0, 0);
  EXPECT_GT(degenerate.scale, 0);
}

TEST(LetterboxTest, MapsWindowPointsToCanvasWithYUp) {
  Letterbox box = Letterbox::Fit(1280, 1024);  // 152 px bar on top
  Vec2 topLeft = box.WindowToReference(0, 152);
  EXPECT_FLOAT_EQ(topLeft.x, 0);
  EXPECT_FLOAT_EQ(topLeft.y, 720);
  Vec2 bottomRight = box.WindowToReference(1280, 872);
  EXPECT_FLOAT_EQ(bottomRight.x, 1280);
  EXPECT_FLOAT_EQ(bottomRight.y, 0);
  EXPECT_GT(box.WindowToReference(10, 10).y, 720);  // on the bar: outside the canvas

  Letterbox wide = Letterbox::Fit(1920, 1080);
  Vec2 back = wide.ReferenceToWindow(wide.WindowToReference(333, 777));
  EXPECT_NEAR(back.x, 333, 1e-3);
  EXPECT_NEAR(back.y, 777, 1e-3);
}

TEST(FramePacerTest, HoldsTheTargetRate) {
  FramePacer pacer;
  EXPECT_DOUBLE_EQ(pacer.BeginFrame(10.0, 60), 0);  // the first frame has no delta
  // The frame's work took 5 ms: wait out the rest of the 1/60 s.
  EXPECT_NEAR(pacer.WaitBeforeNextFrame(10.005), 1.0 / 60 - 0.005, 1e-9);
  // Started 2 ms late: the next frame is still due on the beat, not 1/60 s after the late start.
  double start = 10.0 + 1.0 / 60 + 0.002;
  EXPECT_NEAR(pacer.BeginFrame(start, 60), 1.0 / 60 + 0.002, 1e-9);
  EXPECT_NEAR(pacer.WaitBeforeNextFrame(start), 1.0 / 60 - 0.002, 1e-9);
  // Battery saver: 30 frames a second.
  start = 10.0 + 2.0 / 60;
  pacer.BeginFrame(start, 30);
  EXPECT_NEAR(pacer.WaitBeforeNextFrame(start), 1.0 / 30, 1e-9);
}

TEST(FramePacerTest, StallsAreCappedAndDoNotCauseABurst) {
  FramePacer pacer;
  pacer.BeginFrame(0, 60);
  EXPECT_DOUBLE_EQ(pacer.BeginFrame(3.0, 60), FramePacer::kMaxDeltaTime);
  // After a long stall the beat starts afresh instead of running frames back to back.
  EXPECT_NEAR(pacer.WaitBeforeNextFrame(3.0), 1.0 / 60, 1e-9);
}

TEST(FramePacerTest, VsyncAtTheTargetRateNeedsNoWait) {
  FramePacer pacer;
  pacer.SetVsyncRate(60);
  pacer.BeginFrame(0, 60);
  EXPECT_EQ(pacer.WaitBeforeNextFrame(0.001), 0);
  // A frame that drew nothing was not held by vsync: it waits for the beat itself.
  EXPECT_NEAR(pacer.WaitBeforeNextFrame(0.001, false), 1.0 / 60 - 0.001, 1e-9);
  pacer.BeginFrame(1.0 / 60, 30);  // a 60 Hz display still needs pacing down to 30
  EXPECT_GT(pacer.WaitBeforeNextFrame(1.0 / 60 + 0.001), 0.03);
}
