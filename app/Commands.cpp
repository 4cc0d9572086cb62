#include "app/Commands.h"

#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "app/HeadlessMatch.h"
#include "metagame/LocalStorageManager.h"
#include "metagame/LocalUserData.h"
#include "opponents/PhotonNetworkManager.h"
#include "platform/files/FileStore.h"
#include "platform/host/HeadlessHost.h"

namespace korvath {

namespace {

constexpr int kMaxFrames = 100000000;
constexpr const char* kSeedNeeded = "--seed needs a number from 1 to 2147483646";

// A command of the executable and what runs it; returns the exit code.
struct Command {
  CommandSpec spec;
  std::function<int(const CommandLine& line, const Settings& settings, const DesktopRunner& desktop)> run;
};

bool ReadFrames(const CommandLine& line, int fallback, int& frames) {
  frames = fallback;
  return !line.Has("--frames") || line.GetCount("--frames", kMaxFrames, frames);
}

// --seed S: a match seed, 1 to 2147483646.
bool ReadSeed(const CommandLine& line, int32_t& seed) {
  int value = 0;
  if (!line.GetCount("--seed", 2147483646, value) || value < 1) return false;
  seed = value;
  return true;
}

// --server ws://HOST:PORT [--friend PASSWORD]: an online match. Returns a problem, or "" with the
// request filled in; the password itself is never repeated back.
std::string ReadOnline(const CommandLine& line, std::optional<RoomServerAddress>& server, std::string& password) {
  if (line.Has("--friend") && !line.Has("--server")) return "--friend goes with --server";
  if (!line.Has("--server")) return "";
  server = RoomServerAddress::Parse(line.Get("--server"));
  if (!server) return "--server needs ws://HOST:PORT";
  password = line.Get("--friend");
  if (line.Has("--friend") && !PhotonNetworkManager::AcceptsPassword(password))
    return "the friend password needs at least " + std::to_string(PhotonNetworkManager::MIN_PASSWORD_CHARS) +
           " characters";
  return "";
}

// A user id of this run, so that two devices of one machine meet as two players.
std::string RunUserID() {
  std::random_device device;
  return "player-" + std::to_string(device()) + std::to_string(device() % 100000);
}

// The kind of one-device match the line asks for, if any: --pass-and-play or --watch.
std::optional<LocalMatchKind> MatchKind(const CommandLine& line) {
  if (line.Has("--pass-and-play")) return LocalMatchKind::PassAndPlay;
  if (line.Has("--watch")) return LocalMatchKind::Watch;
  return std::nullopt;
}

// `korvath`: the game window; `korvath --pass-and-play`, `korvath --watch` and
// `korvath --server ws://HOST:PORT [--friend PASSWORD]`: a match in it; `korvath --headless
// --frames N`: the scene without one.
int RunGame(const CommandLine& line, const Settings& settings, const DesktopRunner& desktop) {
  int frames = 0;
  if (!ReadFrames(line, 0, frames)) return BadUsage("--frames needs a count");
  std::optional<LocalMatchKind> kind = MatchKind(line);
  if (line.Has("--pass-and-play") && line.Has("--watch")) return BadUsage("--pass-and-play or --watch, not both");
  DesktopRequest request;
  if (std::string problem = ReadOnline(line, request.server, request.friendPassword); !problem.empty())
    return BadUsage(problem);
  if (request.server) {
    if (kind) return BadUsage("--server plays online, not with --pass-and-play or --watch");
    kind = LocalMatchKind::Online;
  }
  if (kind && line.Has("--headless")) return BadUsage("a match is played in the window, not with --headless");
  if (line.Has("--headless")) {
    HeadlessHost host;
    host.RunFrames(frames);
    return 0;
  }
  if (line.Has("--frames")) return BadUsage("--frames goes with --headless");
  request.kind = kind;
  return desktop(request, settings);
}

// `korvath screenshot --out FILE.png [--watch [--seed S]] [--frames N]`: the screen after N
// frames, drawn offscreen: the title, or a watched match.
int RunScreenshot(const CommandLine& line, const Settings& settings, const DesktopRunner& desktop) {
  DesktopRequest request;
  request.screenshot = true;
  request.out = line.Get("--out");
  if (!ReadFrames(line, 1, request.frames)) return BadUsage("--frames needs a count");
  if (line.Has("--seed")) {
    int32_t seed = 0;
    if (!line.Has("--watch")) return BadUsage("--seed goes with --watch");
    if (!ReadSeed(line, seed)) return BadUsage(kSeedNeeded);
    request.seed = seed;
  }
  if (line.Has("--watch")) request.kind = LocalMatchKind::Watch;
  return desktop(request, settings);
}

// Prints the summary of a match that ran to its end; a stalled or failed match is an error.
int Report(const CommandLine& line, const HeadlessMatch& match, bool ended) {
  if (!ended) return CommandError(match.error());
  MatchSummary summary = match.Summary();
  std::printf("%s\n", (line.Has("--json") ? summary.ToJson() : summary.ToText()).c_str());
  return 0;
}

// `korvath match --seed S [--replay-out FILE] [--json]`: one whole match, both seats played by
// the game's own automatic choices. With `--server ws://HOST:PORT [--friend PASSWORD]` the match
// is found on the room server and this device's seat is played so; the seed is the master's.
int RunMatch(const CommandLine& line, const Settings& settings, const DesktopRunner&) {
  std::optional<RoomServerAddress> server;
  std::string password;
  if (std::string problem = ReadOnline(line, server, password); !problem.empty()) return BadUsage(problem);
  int32_t seed = 0;
  if ((!server || line.Has("--seed")) && !ReadSeed(line, seed)) return BadUsage(kSeedNeeded);
  std::string error;
  std::optional<MatchTables> tables = MatchTables::Read(settings.dataDir, error);
  if (!tables) return CommandError(error);
  PhotonNetworkManager::roomNameKey = settings.roomNameKey;
  HeadlessMatch match(*tables);
  bool ended = server ? match.PlayOnline(*server, line.Has("--seed") ? std::optional<int32_t>(seed) : std::nullopt,
                                         password, RunUserID())
                      : match.Play(seed);
  if (ended && line.Has("--replay-out")) {
    std::ofstream out(line.Get("--replay-out"), std::ios::binary | std::ios::trunc);
    out << match.Record().ToJson() << "\n";
    if (!out.flush()) return CommandError("cannot write " + line.Get("--replay-out"));
  }
  return Report(line, match, ended);
}

// `korvath replay FILE [--json]`: a recorded match played again.
int RunReplay(const CommandLine& line, const Settings& settings, const DesktopRunner&) {
  std::ifstream file(line.positional(), std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  if (!file || file.bad()) return BadUsage("cannot read the record " + line.positional());
  std::string error;
  std::optional<MatchTables> tables = MatchTables::Read(settings.dataDir, error);
  if (!tables) return CommandError(error);
  HeadlessMatch match(*tables);
  bool ended = match.Replay(text.str());
  if (match.recordRefused()) return BadUsage("the record " + line.positional() + " is refused: " + match.error());
  return Report(line, match, ended);
}

// `korvath save --print [FILE]`: the record a save file loads as, as JSON; `korvath save --copy IN
// OUT`: a save read and written again. FILE defaults to the save folder's "user.dat".
int RunSave(const CommandLine& line, const Settings& settings, const DesktopRunner&) {
  bool copy = line.Has("--copy");
  if (copy == line.Has("--print")) return BadUsage("save needs --print [FILE] or --copy IN OUT");
  if (copy && line.positional().empty()) return BadUsage("save --copy needs IN and OUT");
  std::filesystem::path in = copy ? std::filesystem::path(line.Get("--copy"))
                             : line.positional().empty() ? settings.saveDir / LocalStorageManager::kFilename
                                                         : std::filesystem::path(line.positional());
  std::ifstream file(in, std::ios::binary);
  if (!file) return CommandError(in.string() + " counts as no file: it cannot be read");
  std::stringstream bytes;
  bytes << file.rdbuf();
  std::string error;
  std::optional<LocalUserData> data = LocalUserData::Read(bytes.str(), error);
  if (!data) return CommandError(in.string() + " counts as no file: " + error);
  if (!copy) {
    std::printf("%s\n", data->ToJson().dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace).c_str());
    return 0;
  }
  std::filesystem::path out(line.positional());
  std::filesystem::path folder = out.has_parent_path() ? out.parent_path() : std::filesystem::path(".");
  if (!FileStore(folder).Write(out.filename().string(), data->Write())) return CommandError("cannot write " + out.string());
  return 0;
}

// Every command, the plain `korvath` first.
const std::vector<Command>& Commands() {
  static const std::vector<Command> commands = {
      {{"", "",
        {{"--headless", "", false}, {"--frames", "N", false}, {"--pass-and-play", "", false}, {"--watch", "", false},
         {"--server", "ws://HOST:PORT", false}, {"--friend", "PASSWORD", false}}},
       RunGame},
      {{"screenshot", "", {{"--out", "FILE.png", true}, {"--frames", "N", false}, {"--watch", "", false}, {"--seed", "S", false}}},
       RunScreenshot},
      {{"match", "",
        {{"--seed", "S", false}, {"--server", "ws://HOST:PORT", false}, {"--friend", "PASSWORD", false},
         {"--replay-out", "FILE", false}, {"--json", "", false}}},
       RunMatch},
      {{"replay", "FILE", {{"--json", "", false}}}, RunReplay},
      {{"save", "FILE", {{"--print", "", false}, {"--copy", "IN", false}}, true, "--print [FILE] | --copy IN OUT"}, RunSave},
  };
  return commands;
}

std::vector<CommandSpec> CommandSpecs() {
  std::vector<CommandSpec> specs;
  for (const auto& c : Commands()) specs.push_back(c.spec);
  return specs;
}

}  // namespace

int RunCommandLine(const std::vector<std::string>& args, const DesktopRunner& desktop) {
  ParsedSettings parsed = Settings::Parse(args);
  if (!parsed.errors.empty()) return BadUsage(parsed.errors.front());
  FileStore::SetPersistentFolder(parsed.settings.saveDir);  // where the save file lives
  CommandLine line;
  if (!line.Parse(parsed.rest, CommandSpecs())) return BadUsage(line.error());
  if (line.helpRequested()) {
    std::printf("%s", Usage().c_str());
    return 0;
  }
  for (const auto& c : Commands())
    if (c.spec.name == line.command()) return c.run(line, parsed.settings, desktop);
  return BadUsage("unknown command " + line.command());
}

std::string Usage() {
  return CommandLine::Usage(CommandSpecs(), "korvath") + "common flags: --data-dir DIR  --save-dir DIR  --dev\n";
}

int BadUsage(const std::string& problem) {
  std::fprintf(stderr, "korvath: %s\n%s", problem.c_str(), Usage().c_str());
  return 2;
}

int CommandError(const std::string& message) {
  std::fprintf(stderr, "korvath: %s\n", message.c_str());
  return 1;
}

}  // namespace korvath
