// Frame cost of the match screen: one whole watched match in the offscreen window (software
// renderer), every frame timed on the CPU from its input poll through the update to the drawn
// and presented picture, with the music playlist, the effects and the tooltips on (the mouse
// rests on one place of the table after another). Reports the median, the 99th percentile and
// the worst frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "app/HeadlessMatch.h"
#include "app/WindowMatch.h"
#include "platform/desktop/DesktopHost.h"
#include "platform/ui/EventSystem.h"

using namespace korvath;

namespace {

constexpr int kMaxFrames = 60 * 60 * 20;  // twenty minutes at 60 frames a second; a match takes some six
// Where the mouse rests, a second at each: the pools' cards, the districts, the gold and points.
constexpr int kRestFrames = 60;
const Vec2 kRestPoints[] = {{890, 640}, {890, 270}, {1005, 540}, {775, 540}, {370, 560}, {250, 460},
                            {48, 432},  {136, 432}, {890, 450}, {1005, 180}};

double Percentile(std::vector<double> sorted, double share) {
  std::sort(sorted.begin(), sorted.end());
  size_t at = std::min(sorted.size() - 1, static_cast<size_t>(share * static_cast<double>(sorted.size())));
  return sorted[at];
}

void BM_WatchedMatchFrames(benchmark::State& state) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  std::string error;
  std::optional<MatchTables> tables = MatchTables::Read(KORVATH_SOURCE_DATA_DIR, error);
  if (!tables) {
    state.SkipWithError(error.c_str());
    return;
  }
  std::vector<double> millis;
  for (auto _ : state) {
    DesktopOptions options;
    options.offscreen = true;
    options.sound = false;
    auto host = DesktopHost::Create(options, error);
    if (!host) {
      state.SkipWithError(error.c_str());
      return;
    }
    WindowMatch match(*host, *tables, LocalMatchKind::Watch, static_cast<int32_t>(state.range(0)));
    const double dt = 1.0 / host->runtime().targetFrameRate();
    EventSystem* events = EventSystem::For(host->runtime());
    millis.clear();
    for (int frame = 0; frame < kMaxFrames && !match.match().ended(); ++frame) {
      if (events && frame % kRestFrames == 0)
        events->PointerMove(PointerEventData::kMouse, kRestPoints[(frame / kRestFrames) % std::size(kRestPoints)]);
      auto start = std::chrono::steady_clock::now();
      host->RunFrame(dt);
      millis.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    if (!match.match().ended()) state.SkipWithError("the watched match did not end");
  }
  if (millis.empty()) return;
  state.counters["frames"] = static_cast<double>(millis.size());
  state.counters["p50_ms"] = Percentile(millis, 0.5);
  state.counters["p99_ms"] = Percentile(millis, 0.99);
  state.counters["max_ms"] = Percentile(millis, 1.0);
}

}  // namespace

BENCHMARK(BM_WatchedMatchFrames)->Arg(7)->Arg(11)->Iterations(1)->Unit(benchmark::kSecond);
