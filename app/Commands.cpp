#include "app/Commands.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "app/HeadlessMatch.h"
#include "app/TitleScreen.h"
#include "app/WindowMatch.h"
#include "platform/desktop/DesktopHost.h"
#include "platform/host/HeadlessHost.h"

namespace korvath {

namespace {

constexpr int kMaxFrames = 100000000;

int Fail(const std::string& message) {
  std::fprintf(stderr, "korvath: %s\n", message.c_str());
  return 1;
}

bool ReadFrames(const CommandLine& line, int fallback, int& frames) {
  frames = fallback;
  return !line.Has("--frames") || line.GetCount("--frames", kMaxFrames, frames);
}

DesktopOptions OptionsFrom(const Settings& settings) {
  DesktopOptions options;
  options.dataDir = settings.dataDir;
  options.developerMode = settings.developerMode;
  if (const char* fonts = std::getenv("KORVATH_FONT_DIR")) options.fontDir = fonts;
  return options;
}

// The kind of one-device match the line asks for, if any: --pass-and-play or --watch.
std::optional<LocalMatchKind> MatchKind(const CommandLine& line) {
  if (line.Has("--pass-and-play")) return LocalMatchKind::PassAndPlay;
  if (line.Has("--watch")) return LocalMatchKind::Watch;
  return std::nullopt;
}

// `korvath`: the game window; `korvath --pass-and-play` and `korvath --watch`: a match in it;
// `korvath --headless --frames N`: the scene without one.
int RunGame(const CommandLine& line, const Settings& settings) {
  int frames = 0;
  if (!ReadFrames(line, 0, frames)) return BadUsage("--frames needs a count");
  std::optional<LocalMatchKind> kind = MatchKind(line);
  if (line.Has("--pass-and-play") && line.Has("--watch")) return BadUsage("--pass-and-play or --watch, not both");
  if (kind && line.Has("--headless")) return BadUsage("a match is played in the window, not with --headless");
  if (line.Has("--headless")) {
    HeadlessHost host;
    host.RunFrames(frames);
    return 0;
  }
  if (line.Has("--frames")) return BadUsage("--frames goes with --headless");
  std::string error;
  std::optional<MatchTables> tables;
  if (kind && !(tables = MatchTables::Read(settings.dataDir, error))) return Fail(error);
  std::unique_ptr<DesktopHost> host = DesktopHost::Create(OptionsFrom(settings), error);
  if (!host) return Fail(error);
  std::unique_ptr<WindowMatch> match;
  if (kind)
    match = std::make_unique<WindowMatch>(*host, *tables, *kind, std::nullopt);
  else
    TitleScreen::Build(host->runtime());
  host->Run();
  return 0;
}

// `korvath screenshot --out FILE.png [--watch [--seed S]] [--frames N]`: the screen after N
// frames, drawn offscreen: the title, or a watched match.
int RunScreenshot(const CommandLine& line, const Settings& settings) {
  int frames = 1;
  if (!ReadFrames(line, 1, frames)) return BadUsage("--frames needs a count");
  std::optional<int32_t> seed;
  if (line.Has("--seed")) {
    int value = 0;
    if (!line.Has("--watch")) return BadUsage("--seed goes with --watch");
    if (!line.GetCount("--seed", 2147483646, value) || value < 1) return BadUsage("--seed needs a number from 1 to 2147483646");
    seed = value;
  }
  DesktopOptions options = OptionsFrom(settings);
  options.offscreen = true;
  options.sound = false;
  std::string error;
  std::optional<MatchTables> tables;
  if (line.Has("--watch") && !(tables = MatchTables::Read(settings.dataDir, error))) return Fail(error);
  std::unique_ptr<DesktopHost> host = DesktopHost::Create(options, error);
  if (!host) return Fail(error);
  std::unique_ptr<WindowMatch> match;
  if (tables)
    match = std::make_unique<WindowMatch>(*host, *tables, LocalMatchKind::Watch, seed);
  else
    TitleScreen::Build(host->runtime());
  host->RunFrames(frames);
  if (!host->SaveScreenshot(line.Get("--out"), error)) return Fail(error);
  return 0;
}

// Prints the summary of a match that ran to its end; a stalled or failed match is an error.
int Report(const CommandLine& line, const HeadlessMatch& match, bool ended) {
  if (!ended) return Fail(match.error());
  MatchSummary summary = match.Summary();
  std::printf("%s\n", (line.Has("--json") ? summary.ToJson() : summary.ToText()).c_str());
  return 0;
}

// `korvath match --seed S [--replay-out FILE] [--json]`: one whole match, both seats played by
// the game's own automatic choices.
int RunMatch(const CommandLine& line, const Settings& settings) {
  int seed = 0;
  if (!line.GetCount("--seed", 2147483646, seed) || seed < 1)
    return BadUsage("--seed needs a number from 1 to 2147483646");
  std::string error;
  std::optional<MatchTables> tables = MatchTables::Read(settings.dataDir, error);
  if (!tables) return Fail(error);
  HeadlessMatch match(*tables);
  bool ended = match.Play(seed);
  if (ended && line.Has("--replay-out")) {
    std::ofstream out(line.Get("--replay-out"), std::ios::binary | std::ios::trunc);
    out << match.Record().ToJson() << "\n";
    if (!out.flush()) return Fail("cannot write " + line.Get("--replay-out"));
  }
  return Report(line, match, ended);
}

// `korvath replay FILE [--json]`: a recorded match played again.
int RunReplay(const CommandLine& line, const Settings& settings) {
  std::ifstream file(line.positional(), std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  if (!file || file.bad()) return BadUsage("cannot read the record " + line.positional());
  std::string error;
  std::optional<MatchTables> tables = MatchTables::Read(settings.dataDir, error);
  if (!tables) return Fail(error);
  HeadlessMatch match(*tables);
  bool ended = match.Replay(text.str());
  if (match.recordRefused()) return BadUsage("the record " + line.positional() + " is refused: " + match.error());
  return Report(line, match, ended);
}

}  // namespace

std::vector<CommandSpec> CommandSpecs() {
  std::vector<CommandSpec> specs;
  for (const auto& c : Commands()) specs.push_back(c.spec);
  return specs;
}

std::string Usage() {
  return CommandLine::Usage(CommandSpecs(), "korvath") + "common flags: --data-dir DIR  --save-dir DIR  --dev\n";
}

int BadUsage(const std::string& problem) {
  std::fprintf(stderr, "korvath: %s\n%s", problem.c_str(), Usage().c_str());
  return 2;
}

const std::vector<Command>& Commands() {
  static const std::vector<Command> commands = {
      {{"", "", {{"--headless", "", false}, {"--frames", "N", false}, {"--pass-and-play", "", false}, {"--watch", "", false}}},
       RunGame},
      {{"screenshot", "", {{"--out", "FILE.png", true}, {"--frames", "N", false}, {"--watch", "", false}, {"--seed", "S", false}}},
       RunScreenshot},
      {{"match", "", {{"--seed", "S", true}, {"--replay-out", "FILE", false}, {"--json", "", false}}}, RunMatch},
      {{"replay", "FILE", {{"--json", "", false}}}, RunReplay},
  };
  return commands;
}

}  // namespace korvath
