#include "app/Commands.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <string>

#include "app/BackendConnection.h"
#include "app/HeadlessMatch.h"
#include "app/TutorialDriver.h"
#include "cards/GameData.h"
#include "engine/MatchContext.h"
#include "metagame/LocalStorageManager.h"
#include "metagame/LocalUserData.h"
#include "metagame/MetagameSimulator.h"
#include "opponents/RoomMatchmaker.h"
#include "platform/files/FileStore.h"
#include "platform/ui/RichText.h"
#include "platform/host/HeadlessHost.h"
#include "platform/host/HeapReserve.h"
#include "scripted/CampaignManager.h"

namespace korvath {

bool IsTutorialID(const std::string& id) { return id == "basicsMerged" || id == "war" || id == "economy"; }

namespace {

constexpr int kMaxFrames = 100000000;
// What a headless match allocates in all, tables included (about 2.6 MiB), with some room.
constexpr size_t kMatchHeapBytes = 3 << 20;
constexpr const char* kSeedNeeded = "--seed needs a number from 1 to 2147483646";
constexpr const char* kTutorialNeeded = "the tutorial is basicsMerged, war or economy";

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

// --campaign LEVEL_ID or --level LEVEL_ID: one of the campaign levels' ids.
bool ReadLevel(const CommandLine& line, const std::string& option, std::string& levelID, std::string& problem) {
  levelID = line.Get(option);
  if (CampaignManager::IsLevelID(levelID)) return true;
  const std::vector<std::string>& ids = CampaignManager::AllLevelIDs();
  problem = option + " needs a campaign level: " + ids.front() + " to " + ids.back() + " (" + levelID + " is none)";
  return false;
}

// --server ADDRESS [--friend PASSWORD]: the server of an online match. Returns a problem, or ""
// with the address (none without --server) and the password filled in; the password itself is
// never repeated back.
std::string ReadOnline(const CommandLine& line, const Settings& settings, std::optional<ServerAddress>& server,
                       std::string& password) {
  if (line.Has("--friend") && settings.serverAddress.empty()) return "--friend goes with --server";
  if (settings.serverAddress.empty()) return "";
  server = ServerAddress::Parse(settings.serverAddress);
  if (!server) return "--server needs an address ws://HOST:PORT";
  password = line.Get("--friend");
  if (line.Has("--friend") && !RoomMatchmaker::AcceptsPassword(password))
    return "the friend password needs at least " + std::to_string(RoomMatchmaker::MIN_PASSWORD_CHARS) +
           " characters";
  return "";
}

// A user id of this run, so that two devices of one machine meet as two players.
std::string RunUserID() {
  std::random_device device;
  return "player-" + std::to_string(device()) + std::to_string(device() % 100000);
}

// The road into a match the line asks for: --pass-and-play, --watch (two Hard computer players),
// --vs-computer [--difficulty normal|hard], --campaign ID, --tutorial ID or --online; None for the menus.
MatchRoad Road(const CommandLine& line) {
  if (line.Has("--pass-and-play")) return MatchRoad::PassAndPlay;
  if (line.Has("--watch")) return MatchRoad::AIOnly;
  if (line.Has("--vs-computer"))
    return line.Get("--difficulty", "normal") == "hard" ? MatchRoad::VsComputerHard : MatchRoad::VsComputerNormal;
  if (line.Has("--campaign")) return MatchRoad::Campaign;
  if (line.Has("--tutorial")) return MatchRoad::Tutorial;
  if (line.Has("--online")) return MatchRoad::Online;
  return MatchRoad::None;
}

// `korvath`: the game window on its main menu, or with a road's shortcut on that road (--online:
// matchmaking on the --server, or the friend room of --friend); `korvath --headless --frames N`:
// the scene without one.
int RunGame(const CommandLine& line, const Settings& settings, const DesktopRunner& desktop) {
  int frames = 0;
  if (!ReadFrames(line, 0, frames)) return BadUsage("--frames needs a count");
  int roads = line.Has("--pass-and-play") + line.Has("--watch") + line.Has("--vs-computer") + line.Has("--campaign") +
              line.Has("--tutorial") + line.Has("--online");
  if (roads > 1)
    return BadUsage("one of --pass-and-play, --watch, --vs-computer, --campaign, --tutorial and --online");
  if (roads && line.Has("--headless")) return BadUsage("a match is played in the window, not with --headless");
  if (line.Has("--difficulty") && !line.Has("--vs-computer")) return BadUsage("--difficulty goes with --vs-computer");
  std::string difficulty = line.Get("--difficulty", "normal");
  if (difficulty != "normal" && difficulty != "hard") return BadUsage("--difficulty is normal or hard");
  DesktopRequest request;
  std::optional<ServerAddress> server;
  if (std::string problem = ReadOnline(line, settings, server, request.friendPassword); !problem.empty())
    return BadUsage(problem);
  if (line.Has("--friend") && !line.Has("--online")) return BadUsage("--friend goes with --online");
  if (line.Has("--online") && !server) return BadUsage("--online goes with --server");
  if (line.Has("--headless")) {
    HeadlessHost headless;
    BackendConnection backend(headless.runtime(), settings.serverAddress, settings.analyticsKey);
    headless.RunFrames(frames);
    return 0;
  }
  if (line.Has("--frames")) return BadUsage("--frames goes with --headless");
  request.road = Road(line);
  std::string problem;
  if (line.Has("--campaign")) {
    if (!ReadLevel(line, "--campaign", request.roadID, problem)) return BadUsage(problem);
  } else if (line.Has("--tutorial")) {
    request.roadID = line.Get("--tutorial");
    if (!IsTutorialID(request.roadID)) return BadUsage(kTutorialNeeded);
  }
  return desktop(request, settings);
}

// `korvath screenshot --out FILE.png [--watch | --campaign LEVEL_ID] [--seed S] [--frames N]`: the
// screen after N frames, drawn offscreen: the main menu, a watched match or a campaign level's match.
int RunScreenshot(const CommandLine& line, const Settings& settings, const DesktopRunner& desktop) {
  DesktopRequest request;
  request.screenshot = true;
  request.out = line.Get("--out");
  if (!ReadFrames(line, 1, request.frames)) return BadUsage("--frames needs a count");
  bool campaign = line.Has("--campaign");
  if (campaign && line.Has("--watch")) return BadUsage("one of --watch and --campaign");
  if (line.Has("--seed")) {
    int32_t seed = 0;
    if (!line.Has("--watch") && !campaign) return BadUsage("--seed goes with --watch or --campaign");
    if (!ReadSeed(line, seed)) return BadUsage(kSeedNeeded);
    request.seed = seed;
  }
  request.watch = line.Has("--watch");
  std::string problem;
  if (campaign && !ReadLevel(line, "--campaign", request.campaignLevelID, problem)) return BadUsage(problem);
  return desktop(request, settings);
}

// `korvath status --server ADDRESS [--operator NAME]`: the operators' status screen, the room
// counts and, with an operator account whose password comes on the standard input, the recent
// events.
int RunStatus(const CommandLine& line, const Settings& settings, const DesktopRunner& desktop) {
  std::optional<ServerAddress> server;
  std::string unused;
  if (std::string problem = ReadOnline(line, settings, server, unused); !problem.empty()) return BadUsage(problem);
  if (!server) return BadUsage("status needs --server ws://HOST:PORT");
  DesktopRequest request;
  request.status = true;
  request.operatorName = line.Get("--operator");
  if (line.Has("--operator")) {
    if (request.operatorName.empty()) return BadUsage("--operator needs NAME");
    std::getline(std::cin, request.operatorPassword);
    if (request.operatorPassword.empty()) return BadUsage("the operator's password comes on the standard input");
  }
  return desktop(request, settings);
}

// An offline match a command plays, beside its tables. It holds no connection and runs no worker,
// so it may live as long as the process, which ends with the command: freeing the whole scene at
// exit would only cost time. The pointer keeps it reachable, so it counts as no leak.
HeadlessMatch& OfflineMatch(MatchTables tables) {
  struct Kept {
    MatchTables tables;
    HeadlessMatch match{tables};
  };
  static Kept* kept = nullptr;
  kept = new Kept{std::move(tables)};
  return kept->match;
}

// Prints the summary of a match that ran to its end; a stalled or failed match is an error. The
// seats are named when the line chose them.
int Report(const CommandLine& line, const HeadlessMatch& match, bool ended) {
  if (!ended) return CommandError(match.error());
  MatchSummary summary = match.Summary();
  if (line.Has("--seat0") || line.Has("--seat1"))
    summary.seats = {line.Get("--seat0", "random"), line.Get("--seat1", summary.level ? "level" : "random")};
  std::printf("%s\n", (line.Has("--json") ? summary.ToJson() : summary.ToText()).c_str());
  return 0;
}

// `korvath match --seed S [--seat0 K] [--seat1 K] [--rival0 ID] [--rival1 ID] [--replay-out FILE]
// [--unlock-all] [--json]`: one whole match, each seat played by the game's own random choices or by
// the computer player; a rival not given is drawn from the seed. With --unlock-all both seats own
// every card of the table, as with the developer cheat. `korvath match --level LEVEL_ID [--seed S]
// [--seat0 K] [--replay-out FILE] [--json]`: a campaign level, seat 1 played by the level's computer.
// With `--server ADDRESS [--friend PASSWORD] [--ticket ID]` the match is found on the room server
// and this device's seat (--seat0) is played so; the seed is the room master's. A ticket the
// backend dealt for the match is presented in the room.
int RunMatch(const CommandLine& line, const Settings& settings, const DesktopRunner&) {
  ReserveHeap(kMatchHeapBytes);
  bool level = line.Has("--level");
  std::string levelID, problem;
  if (level && !ReadLevel(line, "--level", levelID, problem)) return BadUsage(problem);
  for (const char* option : {"--seat1", "--rival0", "--rival1"})
    if (level && line.Has(option))
      return BadUsage(std::string(option) + " goes without --level: the level seats its own computer and rival");
  std::optional<ServerAddress> server;
  std::string password;
  if (std::string online = ReadOnline(line, settings, server, password); !online.empty()) return BadUsage(online);
  if (level && server) return BadUsage("--level is played offline, not with --server");
  if (!level && !server && !line.Has("--seed")) return BadUsage("match needs --seed S or --level LEVEL_ID");
  std::optional<int32_t> seed;  // a level or an online match without one is dealt a fresh seed
  if (line.Has("--seed")) {
    int32_t given = 0;
    if (!ReadSeed(line, given)) return BadUsage(kSeedNeeded);
    seed = given;
  }
  SeatKinds seats{SeatKind::Random, SeatKind::Random};
  for (size_t seat = 0; seat < seats.size(); ++seat) {
    std::string option = "--seat" + std::to_string(seat);
    if (!line.Has(option)) continue;
    std::optional<SeatKind> kind = ParseSeatKind(line.Get(option));
    if (!kind) return BadUsage(option + " is random, normal or hard");
    seats[seat] = *kind;
  }
  if (server && (line.Has("--seat1") || line.Has("--rival0") || line.Has("--rival1")))
    return BadUsage("online, --seat0 is this device's seat; the other seat and the rivals are the room's");
  if (!server && line.Has("--ticket")) return BadUsage("--ticket goes with --server");
  if (line.Has("--ticket") && line.Get("--ticket").empty()) return BadUsage("--ticket needs ID");
  if (server && line.Has("--unlock-all")) return BadUsage("--unlock-all is for offline matches: online each seat brings its own cards");
  std::string error;
  std::optional<MatchTables> tables = MatchTables::Read(settings.dataDir, error);
  if (!tables) return CommandError(error + settings.DataDirNote());
  RoomMatchmaker::roomNameKey = settings.roomNameKey;
  std::optional<HeadlessMatch> onlineMatch;  // its connection and worker end with the command
  HeadlessMatch& match = server ? onlineMatch.emplace(*tables) : OfflineMatch(std::move(*tables));
  match.allCardsUnlocked = line.Has("--unlock-all");
  bool ended = level    ? match.PlayLevel(levelID, seed, seats[0])
               : server ? match.PlayOnline(*server, seed, password, RunUserID(), seats[0], line.Get("--ticket"))
                        : match.Play(*seed, seats, {line.Get("--rival0"), line.Get("--rival1")});
  if (match.rivalRefused()) return BadUsage(match.error());
  if (ended && line.Has("--replay-out")) {
    // Replaced atomically: a run killed mid-write leaves the old record or the new one.
    std::filesystem::path out = line.Get("--replay-out");
    FileStore folder(out.has_parent_path() ? out.parent_path() : std::filesystem::path("."));
    folder.SweepStaleTemporaries();
    if (!folder.Write(out.filename().string(), match.Record().ToJson() + "\n"))
      return CommandError("cannot write " + out.string());
  }
  return Report(line, match, ended);
}

// `korvath tutorial ID --auto`: the tutorial played headless by a player following its boxes,
// each box shown printed as its "Tutorial" metric and title, then the end.
int RunTutorial(const CommandLine& line, const Settings& settings, const DesktopRunner&) {
  if (!IsTutorialID(line.positional())) return BadUsage(kTutorialNeeded);
  if (!line.Has("--auto")) return BadUsage("tutorial needs --auto (the window plays it with korvath --tutorial ID)");
  std::string error;
  std::optional<MatchTables> tables = MatchTables::Read(settings.dataDir, error);
  if (!tables) return CommandError(error + settings.DataDirNote());
  TutorialDriver driver(*tables);
  bool ended = driver.Play(line.positional());
  for (const TutorialDriver::ShownStep& step : driver.shown())
    std::printf("%d %s\n", step.metric, step.title.empty() ? "(no title)" : step.title.c_str());
  if (!ended) return CommandError(driver.error());
  std::printf("%s completed%s\n", line.positional().c_str(), driver.rewardPaid() ? ", 50 coins earned" : "");
  return 0;
}

// `korvath replay FILE [--json]`: a recorded match played again.
// Reads at most limit bytes of a record; false when it cannot be read or holds more (a device
// such as /dev/zero included, which is never read to its end).
bool ReadBounded(const std::string& path, size_t limit, std::string& text, std::string& problem) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return problem = "cannot read the record " + path, false;
  text.resize(limit + 1);
  file.read(text.data(), static_cast<std::streamsize>(text.size()));
  if (file.bad()) return problem = "cannot read the record " + path, false;
  text.resize(static_cast<size_t>(file.gcount()));
  if (text.size() > limit)
    return problem = "the record " + path + " is refused: larger than " + std::to_string(limit) + " bytes", false;
  return true;
}

int RunReplay(const CommandLine& line, const Settings& settings, const DesktopRunner&) {
  ReserveHeap(kMatchHeapBytes);
  std::string text, problem;
  if (!ReadBounded(line.positional(), ReplayLog::LogForSerializing::MAX_RECORD_BYTES, text, problem))
    return BadUsage(problem);
  std::string error;
  std::optional<MatchTables> tables = MatchTables::Read(settings.dataDir, error);
  if (!tables) return CommandError(error + settings.DataDirNote());
  HeadlessMatch& match = OfflineMatch(std::move(*tables));
  bool ended = match.Replay(text);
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

// `korvath simulate-progression --out FILE`: the economy's year of sessions for 100 simulated
// players, their average running totals written to FILE.
int RunSimulateProgression(const CommandLine& line, const Settings& settings, const DesktopRunner&) {
  std::string error;
  std::optional<MatchTables> tables = MatchTables::Read(settings.dataDir, error);
  if (!tables) return CommandError(error + settings.DataDirNote());
  HeadlessHost host;
  host.runtime().SetContext(std::make_unique<MatchContext>());
  SceneObject* scene = host.runtime().CreateObject("Simulation");
  GameData* data = scene->AddComponent<GameData>();
  data->Load(*tables->cardsAndRivals);
  MetagameSimulator* simulator = scene->AddComponent<MetagameSimulator>();
  if (!simulator->RunSimulation(100, 365, 301, line.Get("--out"))) return CommandError("cannot write " + line.Get("--out"));
  return 0;
}

// Every command, the plain `korvath` first.
const std::vector<Command>& Commands() {
  static const std::vector<Command> commands = {
      {{"",
        "",
        {{"--headless", "", false},
         {"--frames", "N", false},
         {"--pass-and-play", "", false},
         {"--watch", "", false},
         {"--vs-computer", "", false},
         {"--difficulty", "normal|hard", false},
         {"--campaign", "LEVEL_ID", false},
         {"--tutorial", "basicsMerged|war|economy", false},
         {"--online", "", false},
         {"--friend", "PASSWORD", false}}},
       RunGame},
      {{"screenshot",
        "",
        {{"--out", "FILE.png", true},
         {"--frames", "N", false},
         {"--watch", "", false},
         {"--campaign", "LEVEL_ID", false},
         {"--seed", "S", false}}},
       RunScreenshot},
      {{"match",
        "",
        {{"--seed", "S", false},
         {"--level", "LEVEL_ID", false},
         {"--seat0", "random|normal|hard", false},
         {"--seat1", "random|normal|hard", false},
         {"--replay-out", "FILE", false},
         {"--rival0", "ID", false},
         {"--rival1", "ID", false},
         {"--friend", "PASSWORD", false},
         {"--ticket", "ID", false},
         {"--unlock-all", "", false},
         {"--json", "", false}}},
       RunMatch},
      {{"replay", "FILE", {{"--json", "", false}}}, RunReplay},
      {{"status", "", {{"--operator", "NAME", false}}}, RunStatus},
      {{"tutorial", "ID", {{"--auto", "", false}}}, RunTutorial},
      {{"save", "FILE", {{"--print", "", false}, {"--copy", "IN", false}}, true, "--print [FILE] | --copy IN OUT"}, RunSave},
      {{"simulate-progression", "", {{"--out", "FILE", true}}}, RunSimulateProgression},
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
  return CommandLine::Usage(CommandSpecs(), "korvath") +
         "common flags: --data-dir DIR  --save-dir DIR  --server ws://HOST:PORT  --dev\n";
}

// A terminal shows the log's markup as it stands, so it goes.
int BadUsage(const std::string& problem) {
  std::fprintf(stderr, "korvath: %s\n%s", RichText::PlainText(problem).c_str(), Usage().c_str());
  return 2;
}

int CommandError(const std::string& message) {
  std::fprintf(stderr, "korvath: %s\n", RichText::PlainText(message).c_str());
  return 1;
}

}  // namespace korvath
