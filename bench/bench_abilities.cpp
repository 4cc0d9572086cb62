// Figures of the card abilities over many seeded matches between two random pickers: per card,
// how often the side that bought it won; per ability kind, the share of matches in which it
// fired; the time of a whole headless match; and that every match ends cleanly and replays to
// the same state. Every card is dealt as a starter card, so both pickers meet the whole table.
//
//   bench_abilities [--matches N] [--process-runs M] [--data DIR]
#include <spawn.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <typeindex>
#include <vector>

#include "abilities/BlockAbility.h"
#include "abilities/DestroyCard.h"
#include "abilities/DiscardCard.h"
#include "abilities/DoNothing.h"
#include "abilities/Generator.h"
#include "abilities/GiveBuff.h"
#include "abilities/GiveShield.h"
#include "abilities/HasBuff.h"
#include "abilities/ModifyDamage.h"
#include "abilities/MoveGold.h"
#include "abilities/ReplaceCard.h"
#include "abilities/SetPlayerProperty.h"
#include "abilities/SwapCard.h"
#include "abilities/SwapStat.h"
#include "abilities/UndiscardCard.h"
#include "app/HeadlessMatch.h"
#include "cards/GameData.h"
#include "cards/Player.h"
#include "engine/GameEngine.h"
#include "scene/LocalMatch.h"

extern char** environ;

using namespace korvath;

namespace {

constexpr double kDominant = 0.65;  // a card whose buyers win more often than this is reported
constexpr int kMinBuys = 20;        // fewer buys say nothing about a card

// Keyed by type_index so that the engine's activation counts, which carry the same key, can be
// looked up directly. A kind missing here is still counted, under its raw type name, but the
// closing table walks this map and so does not print it.
const std::map<std::type_index, std::string>& KindNames() {
  static const std::map<std::type_index, std::string> names = {
      {typeid(GiveBuff), "GiveBuff"},       {typeid(HasBuff), "HasBuff"},
      {typeid(GiveShield), "GiveShield"},   {typeid(DiscardCard), "DiscardCard"},
      {typeid(UndiscardCard), "UndiscardCard"}, {typeid(DestroyCard), "DestroyCard"},
      {typeid(MoveGold), "MoveGold"},       {typeid(Generator), "Generator"},
      {typeid(BlockAbility), "BlockAbility"}, {typeid(ReplaceCard), "ReplaceCard"},
      {typeid(SwapStat), "SwapStat"},       {typeid(SwapCard), "SwapCard"},
      {typeid(ModifyDamage), "ModifyDamage"}, {typeid(DoNothing), "DoNothing"},
      {typeid(SetPlayerProperty), "SetPlayerProperty"}};
  return names;
}

// When both sides buy the same card in a decided match, that match adds two buys and one win,
// which pulls the card's share towards one half.
struct CardFigures {
  int buys = 0;  // matches in which a side bought it
  int wins = 0;  // of those, the matches that side won
};

// The card tables with every card's rarity set to 0 (a starter card).
GameTables EveryCardAStarter(GameTables tables) {
  // Works on the by-value copy, so the shared tables stay as read. Only the first row of a card is
  // changed, and each card must have at least one row.
  for (auto& [id, rows] : tables.cards) rows.front()[GameData::rarityIndex] = "0";
  return tables;
}

// Sorts its own copy, leaving the caller's order alone. An even count averages the two middle
// values: 4, 1, 3, 2 gives 2.5. An empty list gives 0.
double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  size_t mid = values.size() / 2;
  return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

// The wall time of one `korvath match --seed S --json` process, or a negative number on failure.
double RunMatchProcess(const std::filesystem::path& korvath, int seed) {
  std::string seedText = std::to_string(seed);
  std::vector<std::string> args = {korvath.string(), "match", "--seed", seedText, "--json"};
  std::vector<char*> argv;
  // The pointers lead into the strings of args, so args must stay unchanged until the spawn.
  // posix_spawn finds the end of the list by the null pointer added below.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child's JSON goes to /dev/null, which keeps it out of this report; its error output still
  // shows.
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  // The order matters: pid is only meaningful after a successful spawn, and the exit status only
  // after a successful wait. A child ended by a signal or with a nonzero code counts as a failure.
  if (spawned != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  int matches = 1000;
  int processRuns = 51;
  std::filesystem::path dataDir = KORVATH_SOURCE_DATA_DIR;
  // Options come as pairs of name and value, and the loop condition guarantees that argv[i + 1]
  // exists. Text that is no number reads as 0 and is then raised to the option's minimum, 1 for
  // matches and 0 for process runs.
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string option = argv[i];
    if (option == "--matches")
      matches = std::max(1, std::atoi(argv[i + 1]));
    else if (option == "--process-runs")
      processRuns = std::max(0, std::atoi(argv[i + 1]));
    else if (option == "--data")
      dataDir = argv[i + 1];
    else
      return std::fprintf(stderr, "usage: bench_abilities [--matches N] [--process-runs M] [--data DIR]\n"), 2;
  }
  std::string error;
  std::optional<MatchTables> tables = MatchTables::Read(dataDir, error);
  if (!tables) return std::fprintf(stderr, "%s\n", error.c_str()), 1;
  // Replaced before the first match, so the played matches and their replays share the same
  // altered tables. The separate korvath processes timed later do not get them.
  tables->cardsAndRivals = std::make_shared<const GameTables>(EveryCardAStarter(*tables->cardsAndRivals));

  std::map<std::string, CardFigures> cards;
  std::map<std::string, int> kindMatches;
  std::vector<double> playMs;
  int failed = 0, unequalReplays = 0, decided = 0;
  for (int seed = 1; seed <= matches; ++seed) {
    std::string record;
    MatchSummary played;
    {
      // The inner scope destroys the played match before the replay is built; only its summary and
      // its record as JSON are carried over.
      HeadlessMatch match(*tables);
      auto start = std::chrono::steady_clock::now();
      bool ended = match.Play(seed);
      playMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
      // The time has already been stored, so failed matches count in the timings. They are neither
      // replayed nor entered in the card and kind figures.
      if (!ended) {
        ++failed;
        std::printf("seed %d: %s\n", seed, match.error().c_str());
        continue;
      }
      played = match.Summary();
      record = match.Record().ToJson();
      const GameEngine& engine = match.match().engine();
      // Counts matches, not activations: a kind that fired seven times in one match adds 1.
      for (const auto& [kind, count] : engine.stats.activationsByKind)
        if (count > 0) ++kindMatches[KindNames().count(kind) ? KindNames().at(kind) : kind.name()];
      // The result is read from the side of network player 0, so a loss or forfeit there is a win
      // for player 1. With other results neither side wins; the match is not decided, yet its
      // purchases still count as buys.
      bool won0 = played.result == GameResult::WON || played.result == GameResult::OPPONENT_FORFEIT_EARLY;
      bool won1 = played.result == GameResult::LOST || played.result == GameResult::FORFEIT;
      decided += won0 || won1;
      for (auto [player, won] : {std::pair{engine.netPlayer0(), won0}, std::pair{engine.netPlayer1(), won1}}) {
        if (!player) continue;
        // The set removes duplicates: a side that bought three copies of a card adds one buy,
        // which keeps wins and buys in units of matches.
        std::set<std::string> bought(player->purchasedCards.begin(), player->purchasedCards.end());
        for (const std::string& id : bought) {
          ++cards[id].buys;
          cards[id].wins += won;
        }
      }
    }
    HeadlessMatch replay(*tables);
    // The summary is only compared once the replay has run through. Both the state hash and the
    // victory points must agree with the played match.
    if (!replay.Replay(record) || replay.Summary().stateHash != played.stateHash || replay.Summary().vp != played.vp) {
      ++unequalReplays;
      std::printf("seed %d: the replay ends elsewhere\n", seed);
    }
  }

  std::printf("%d matches between random pickers: %d failed or stalled, %d replays unequal, %d decided\n", matches,
              failed, unequalReplays, decided);
  // At least one match is played and each one stores a time, so max_element has an element to
  // point to.
  std::printf("headless match in process: median %.2f ms, slowest %.2f ms\n", Median(playMs),
              *std::max_element(playMs.begin(), playMs.end()));
  if (processRuns > 0) {
    // Resolved from the running binary, not the working directory: /x/build/bench/bench_abilities
    // leads to /x/build/korvath.
    std::filesystem::path korvath = std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "korvath";
    std::vector<double> processMs;
    for (int seed = 1; seed <= processRuns; ++seed) {
      double ms = RunMatchProcess(korvath, seed);
      if (ms < 0) return std::fprintf(stderr, "the match process failed: %s\n", korvath.c_str()), 1;
      processMs.push_back(ms);
    }
    std::printf("korvath match process: median %.2f ms over %d seeds\n", Median(processMs), processRuns);
  }

  std::printf("\nshare of matches in which each kind fired\n");
  for (const auto& [kind, name] : KindNames())
    std::printf("  %-18s %5.1f %%\n", name.c_str(), 100.0 * (kindMatches.count(name) ? kindMatches[name] : 0) / matches);

  std::vector<std::pair<std::string, CardFigures>> ranked(cards.begin(), cards.end());
  std::sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
    // Compares the win shares by cross-multiplying, without dividing. With 3 wins of 4 against 5
    // of 8, 3 * 8 = 24 exceeds 5 * 4 = 20, so the first card ranks higher.
    return a.second.wins * b.second.buys > b.second.wins * a.second.buys;
  });
  std::printf("\nper card: matches its buyer won, of the matches a side bought it\n");
  std::vector<std::string> dominant;
  for (const auto& [id, figures] : ranked) {
    // An entry in cards is created together with its first buy, so the divisor is at least 1.
    double share = static_cast<double>(figures.wins) / figures.buys;
    std::printf("  %-20s %5.1f %% of %d\n", id.c_str(), 100 * share, figures.buys);
    // The limit itself does not count: 13 wins of 20 buys is exactly 0.65 and stays out, 14 of 20
    // is listed.
    if (share > kDominant && figures.buys >= kMinBuys) dominant.push_back(id);
  }
  std::printf("\ncards above %.0f %% (at least %d buys):", 100 * kDominant, kMinBuys);
  for (const std::string& id : dominant) std::printf(" %s", id.c_str());
  std::printf("%s\n", dominant.empty() ? " none" : "");
  // Dominant cards are only reported. The exit code depends on failed matches and unequal replays.
  return failed == 0 && unequalReplays == 0 ? 0 : 1;
}
