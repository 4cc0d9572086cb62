// Every campaign level over 50 seeds with a Normal and with a Hard computer on the human seat,
// each match replayed: the matches that ended, the errors, the replays that ended elsewhere and
// the time a level's match takes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "app/HeadlessMatch.h"
#include "scripted/CampaignManager.h"

using namespace korvath;

namespace {

constexpr int kSeeds = 50;

// One iteration is the whole survey, two computer strengths times 50 seeds for each level, and the
// counters describe that one pass.
void BM_CampaignLevels(benchmark::State& state) {
  std::string error;
  std::optional<MatchTables> tables = MatchTables::Read(KORVATH_SOURCE_DATA_DIR, error);
  if (!tables) {
    state.SkipWithError(error.c_str());
    return;
  }
  for (auto _ : state) {
    int matches = 0, failed = 0, replaysApart = 0, wins = 0;
    double seconds = 0;
    for (const std::string& levelID : CampaignManager::AllLevelIDs())
      for (SeatKind human : {SeatKind::Normal, SeatKind::Hard})
        for (int seed = 1; seed <= kSeeds; ++seed) {
          ++matches;
          std::string record;
          MatchSummary played;
          // The time covers building the match, playing it and writing its record, but not the
          // replay.
          auto start = std::chrono::steady_clock::now();
          {
            HeadlessMatch match(*tables);
            if (!match.PlayLevel(levelID, seed, human)) {
              ++failed;
              std::fprintf(stderr, "%s seed %d: %s\n", levelID.c_str(), seed, match.error().c_str());
              // A failed match stays in the match count but adds no time and is not replayed.
              continue;
            }
            played = match.Summary();
            record = match.Record().ToJson();
          }
          seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
          wins += played.result == GameResult::WON;
          HeadlessMatch replay(*tables);
          // Compares the complete summaries as JSON, so a difference in any field they write
          // counts, not just the result. A replay that does not run through counts as well.
          if (!replay.Replay(record) || replay.Summary().ToJson() != played.ToJson()) {
            ++replaysApart;
            std::fprintf(stderr, "%s seed %d: the replay ends elsewhere\n", levelID.c_str(), seed);
          }
        }
    state.counters["matches"] = matches;
    state.counters["failed"] = failed;
    state.counters["replays_apart"] = replaysApart;
    state.counters["human_wins"] = wins;
    state.counters["ms_per_match"] = 1000 * seconds / matches;
  }
}
// Fixed at one iteration, since the library would otherwise choose the count itself and might
// repeat the whole survey.
BENCHMARK(BM_CampaignLevels)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
