// Whole headless matches: the `korvath match --seed S --json` process as a player of the command
// line sees it (wall time and peak memory), and the same match played in process.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "app/HeadlessMatch.h"

extern char** environ;

using namespace korvath;

namespace {

constexpr int kRuns = 25;  // one match per repetition: the aggregates are over single matches
int nextSeed = 1;

// The korvath executable of this build: two folders up from bench/<program>.
std::filesystem::path Korvath() {
  return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "korvath";
}

// Runs the command once; its wall time in seconds and its peak resident memory in MiB.
bool RunProcess(const std::vector<std::string>& args, double& seconds, double& peakMiB) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return false;
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) return false;
  seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_MatchProcess(benchmark::State& state) {
  std::string korvath = Korvath().string();
  for (auto _ : state) {
    double seconds = 0, peakMiB = 0;
    if (!RunProcess({korvath, "match", "--seed", std::to_string(nextSeed++), "--json"}, seconds, peakMiB)) {
      state.SkipWithError(("the match process failed: " + korvath).c_str());
      return;
    }
    state.SetIterationTime(seconds);
    state.counters["peak_MiB"] = peakMiB;
  }
}
BENCHMARK(BM_MatchProcess)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(kRuns);

void BM_MatchInProcess(benchmark::State& state) {
  std::string error;
  std::optional<MatchTables> tables = MatchTables::Read(KORVATH_SOURCE_DATA_DIR, error);
  if (!tables) {
    state.SkipWithError(error.c_str());
    return;
  }
  for (auto _ : state) {
    HeadlessMatch match(*tables);
    if (!match.Play(nextSeed++)) {
      state.SkipWithError(match.error().c_str());
      return;
    }
    state.counters["frames"] = match.frames();
  }
}
BENCHMARK(BM_MatchInProcess)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(kRuns);

}  // namespace
