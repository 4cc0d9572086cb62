#include "presentation/FPSDisplay.h"

#include <cmath>

#include "engine/MatchMetrics.h"
#include "platform/runtime/Runtime.h"
#include "presentation/PresentationSeams.h"

namespace korvath {

namespace {
constexpr float kRateEpsilon = 1e-3f;
}  // namespace

bool FPSDisplay::PageVisible() { return !PresentationSeams::pageVisible || PresentationSeams::pageVisible(); }

void FPSDisplay::Start() {
  InvokeRepeating(0, SAMPLE_INTERVAL, [this] { Sample(); }, true);
  _reports = InvokeRepeating(FIRST_REPORT, REPORT_INTERVAL, [this] { Report(); }, true);
}

void FPSDisplay::Update() {
  float frame = runtime().time().unscaledDeltaTime;
  if (frame <= 0) return;  // a frame that took no time says nothing of the rate
  // The first frame seeds the average, so the first samples are not ten times too fast.
  deltaTime = deltaTime <= 0 ? frame : deltaTime + (frame - deltaTime) * SMOOTHING;
}

void FPSDisplay::Sample() {
  if (!PageVisible() || deltaTime <= 0) return;
  float fps = 1 / deltaTime;
  fpsTotal += fps;
  ++fpsCount;
  // A rate of exactly 15 (or 30) read through a float frame time stays exactly that.
  if (fps < 15 - kRateEpsilon)
    ++spikes15;
  else if (fps < 30 - kRateEpsilon)
    ++spikes30;
}

void FPSDisplay::Report() {
  if (_totalMetricsToLog <= 0) {
    _reports.Cancel();
    return;
  }
  if (!PageVisible()) return;  // the counters carry over into the next period
  if (MatchMetrics* metrics = MatchMetrics::instance) {
    metrics->LogUserMetric("FPS", spikes15, "15", "");
    metrics->LogUserMetric("FPS", spikes30, "30", "");
    // No average for a period without samples: it would divide by zero.
    // Floored, past the float error of reading a rate through a frame time (60 stays 60).
    if (fpsCount > 0)
      metrics->LogUserMetric("FPS", static_cast<int>(std::floor(fpsTotal / fpsCount + kRateEpsilon)), "AVG", "");
  }
  spikes15 = spikes30 = fpsCount = 0;
  fpsTotal = 0;
  --_totalMetricsToLog;
  if (_totalMetricsToLog <= 0) _reports.Cancel();
}

}  // namespace korvath
