#pragma once

#include <cstdint>

#include "platform/runtime/Component.h"

namespace korvath {

// Measures how smoothly the game runs and reports it as the user metric "FPS": per period, the
// samples below 15 and below 30 frames a second and the average rate. It shows nothing. A sample
// is taken every second, reports go out 10 s after start and then every 180 s, 10 at most.
class FPSDisplay : public Component {
 public:
  static constexpr float SMOOTHING = 0.1f;
  static constexpr float SAMPLE_INTERVAL = 1;
  static constexpr float FIRST_REPORT = 10;
  static constexpr float REPORT_INTERVAL = 180;

  float deltaTime = 0;  // smoothed frame time, seconds; 0 until a frame took time
  int32_t spikes30 = 0;
  int32_t spikes15 = 0;
  float fpsTotal = 0;
  int32_t fpsCount = 0;
  int32_t _totalMetricsToLog = 10;

  void Start() override;
  void Update() override;

  void Sample();  // one sample of the smoothed rate
  void Report();  // the period's three metrics, then a new period

 private:
  static bool PageVisible();
  Continuation _reports;
};

}  // namespace korvath
