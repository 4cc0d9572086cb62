// The computer player: how often it wins against the random seat over seeded matches, what one
// pick's scoring and one frame of the sacrifice search cost, and the headless Hard-vs-Hard
// `korvath match` process.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/AutoSeats.h"
#include "app/HeadlessMatch.h"
#include "cards/Card.h"
#include "cards/Player.h"
#include "engine/DrawPool.h"
#include "engine/GameEngine.h"
#include "opponents/AIPlayer.h"
#include "platform/audio/SilentAudioDevice.h"
#include "platform/host/HeadlessHost.h"
#include "platform/sprites/SpriteRegistry.h"
#include "scene/LocalMatch.h"

extern char** environ;

using namespace korvath;

namespace {

constexpr int kSeededMatches = 500;
constexpr int kProcessRuns = 25;

const MatchTables* Tables() {
  static std::unique_ptr<MatchTables> tables = [] {
    std::string error;
    std::optional<MatchTables> read = MatchTables::Read(KORVATH_SOURCE_DATA_DIR, error);
    return read ? std::make_unique<MatchTables>(*read) : nullptr;
  }();
  return tables.get();
}

// Seeds 1..500 with the computer on the second seat (network player 1, its seat against a person).
void WinRate(benchmark::State& state, SeatKind computer) {
  const MatchTables* tables = Tables();
  if (!tables) {
    state.SkipWithError("cannot read the tables");
    return;
  }
  for (auto _ : state) {
    int won = 0, tied = 0, lost = 0;
    for (int seed = 1; seed <= kSeededMatches; ++seed) {
      HeadlessMatch match(*tables);
      if (!match.Play(seed, {SeatKind::Random, computer})) {
        state.SkipWithError(match.error().c_str());
        return;
      }
      MatchSummary summary = match.Summary();
      (summary.vp[1] > summary.vp[0] ? won : summary.vp[1] == summary.vp[0] ? tied : lost) += 1;
    }
    state.counters["won_pct"] = 100.0 * won / kSeededMatches;
    state.counters["tied_pct"] = 100.0 * tied / kSeededMatches;
    state.counters["lost_pct"] = 100.0 * lost / kSeededMatches;
  }
}
void BM_HardAgainstRandom(benchmark::State& state) { WinRate(state, SeatKind::Hard); }
void BM_NormalAgainstRandom(benchmark::State& state) { WinRate(state, SeatKind::Normal); }
BENCHMARK(BM_HardAgainstRandom)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_NormalAgainstRandom)->Unit(benchmark::kSecond)->Iterations(1);

// A match of a Hard computer (network player 1) against the random seat, stopped where `until` holds.
class Position {
 public:
  template <class Until>
  Position(int32_t seed, Until until) {
    LocalMatch::Options options;
    options.kind = LocalMatchKind::Watch;
    options.tables = Tables()->cardsAndRivals;
    options.botNamesTable = Tables()->botNames;
    options.seed = seed;
    IAudioDevice::SetCurrent(&audio_);
    match_ = std::make_unique<LocalMatch>(host_.runtime(), sprites_, options);
    AutoSeats::AddComputerPlayers(match_->engine(), {SeatKind::Random, SeatKind::Hard});
    host_.runtime().CreateObject("Seats")->AddComponent<AutoSeats>();
    match_->Start();
    for (int frame = 0; frame < 20000 && !match_->ended() && !until(match_->engine()); ++frame) {
      host_.clock().Advance(60);
      host_.runtime().Tick(60);
    }
    found_ = !match_->ended();
  }
  ~Position() {
    match_.reset();
    IAudioDevice::SetCurrent(nullptr);
  }
  bool found() const { return found_; }
  GameEngine& engine() { return match_->engine(); }
  Player& computer() { return *engine().GetPlayerByLocation(1); }

 private:
  HeadlessHost host_;
  SilentAudioDevice audio_{host_.clock()};
  SpriteRegistry sprites_;
  std::unique_ptr<LocalMatch> match_;
  bool found_ = false;
};

// One pick's work, as the timed step does it: both sides' statistics and every pool card scored.
void BM_PickScoring(benchmark::State& state) {
  Position position(7, [](GameEngine& engine) {
    return engine.state == StateEnum::STATE_PLACING && engine.turnsTaken >= 12 && !engine.inputBlocked();
  });
  if (!position.found()) {
    state.SkipWithError("no such position");
    return;
  }
  Player& player = position.computer();
  Player& opponent = *position.engine().GetOtherPlayer(&player);
  AIPlayer& ai = *player.GetComponent<AIPlayer>();
  for (auto _ : state) {
    AIPlayer::CardList choices = player.currentDrawPool->GetDraftableDrawnCards();
    AIPlayer::CardList oppChoices = opponent.currentDrawPool->GetDraftableDrawnCards();
    AIPlayer::PlayerStats stats = AIPlayer::GetPlayerStats(player, choices);
    AIPlayer::PlayerStats oppStats = AIPlayer::GetPlayerStats(opponent, oppChoices);
    for (Card* card : choices) ai.CalculateCardScore(*card, stats, oppStats, choices, oppChoices, false);
    benchmark::DoNotOptimize(choices.front()->aiScore);
  }
}
BENCHMARK(BM_PickScoring)->Unit(benchmark::kMicrosecond);

// One frame of the sacrifice search at a war of full districts: the statistics and 20 trial
// orders (the search's first frame; the later ones skip the statistics).
void BM_SacrificeSearchFrame(benchmark::State& state) {
  Position position(7, [](GameEngine& engine) {
    Player* computer = engine.GetPlayerByLocation(1);
    return engine.state == StateEnum::STATE_COMBAT && engine.currentRound >= 2 && !computer->DoneWithCombat();
  });
  if (!position.found()) {
    state.SkipWithError("no such position");
    return;
  }
  AIPlayer& ai = *position.computer().GetComponent<AIPlayer>();
  for (auto _ : state) ai.StartSacrificeCalculations(false);  // runs its first batch at once
  state.counters["damage_values"] = static_cast<double>(position.computer().originalDamageValues.size());
}
BENCHMARK(BM_SacrificeSearchFrame)->Unit(benchmark::kMicrosecond)->Iterations(2000);

// `korvath match --seed S --seat0 hard --seat1 hard --json` as a process, one match a repetition.
void BM_HardAgainstHardProcess(benchmark::State& state) {
  std::string korvath =
      (std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "korvath").string();
  static int seed = 1;
  for (auto _ : state) {
    std::vector<std::string> args = {korvath, "match", "--seed", std::to_string(seed++), "--seat0", "hard",
                                     "--seat1", "hard", "--json"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (spawned != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("the match process failed");
      return;
    }
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
}
BENCHMARK(BM_HardAgainstHardProcess)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(kProcessRuns)
    ->ReportAggregatesOnly(true);

}  // namespace
