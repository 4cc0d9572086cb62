/*
 * Works out the folders, keys and flags a command runs with. FromEnvironment fills the defaults
 * from environment variables, searching near the executable when no data folder is named, and
 * Parse then lays the command-line arguments over them. If the search finds nothing, the folders
 * tried are kept so that DataDirNote can list them. Bad arguments are collected as errors and do
 * not stop the parsing.
 */
#include "platform/files/Settings.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

namespace korvath {

namespace {

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

std::filesystem::path HomeDir() {
  std::string home = Env("HOME");
  if (!home.empty()) return home;
  // With HOME unset or empty, the user database supplies the folder.
  if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir) return entry->pw_dir;
  return {};
}

}  // namespace

std::vector<std::filesystem::path> Settings::DataDirCandidates(const std::filesystem::path& exe) {
  std::vector<std::filesystem::path> candidates;
  std::filesystem::path dir = exe.parent_path();
  // For /opt/k/bin/korvath this gives /opt/k/bin/data, /opt/k/data and /opt/data, and the line
  // after the loop adds /opt/k/share/korvath.
  for (int up = 0; up <= 2 && !dir.empty(); ++up, dir = dir.parent_path()) {
    candidates.push_back(dir / "data");
    // The root is its own parent, so going on would add the same folder again.
    if (dir == dir.root_path()) break;
  }
  candidates.push_back(exe.parent_path().parent_path() / "share" / "korvath");
  return candidates;
}

std::optional<std::filesystem::path> Settings::DefaultDataDir() {
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return std::nullopt;
  for (const std::filesystem::path& dir : DataDirCandidates(exe))
    if (std::filesystem::is_regular_file(dir / "cards.csv", ec)) return dir;
  return std::nullopt;
}

std::string Settings::DataDirNote() const {
  if (dataDirsSearched.empty()) return "";
  std::string note = " (looked for the tables in";
  for (size_t i = 0; i < dataDirsSearched.size(); ++i) note += (i ? ", " : " ") + dataDirsSearched[i].string();
  return note + "; name the folder with --data-dir DIR or KORVATH_DATA_DIR)";
}

std::filesystem::path Settings::DefaultSaveDir() {
  // XDG says a relative XDG_DATA_HOME is to be ignored.
  std::filesystem::path xdg = Env("XDG_DATA_HOME");
  // An unset variable gives an empty path, which is not absolute either, so one test covers both
  // cases.
  if (xdg.is_absolute()) return xdg / "korvath";
  std::filesystem::path home = HomeDir();
  if (!home.empty()) return home / ".local" / "share" / "korvath";
  std::error_code ec;
  return std::filesystem::current_path(ec) / ".korvath";
}

Settings Settings::FromEnvironment() {
  Settings settings;
  std::string data = Env("KORVATH_DATA_DIR"), save = Env("KORVATH_SAVE_DIR");
  if (!data.empty()) {
    settings.dataDir = data;
  } else if (std::optional<std::filesystem::path> found = DefaultDataDir()) {
    settings.dataDir = *found;
  } else {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // The bare name has no parent folder, which leaves "share/korvath" as the single candidate.
    // The list is never empty, so front() below is valid.
    settings.dataDirsSearched = DataDirCandidates(ec ? std::filesystem::path("korvath") : exe);
    settings.dataDir = settings.dataDirsSearched.front();
  }
  settings.saveDir = save.empty() ? DefaultSaveDir() : std::filesystem::path(save);
  settings.analyticsKey = Env("KORVATH_ANALYTICS_KEY");
  settings.roomNameKey = Env("KORVATH_ROOM_KEY");
  return settings;
}

ParsedSettings Settings::Parse(const std::vector<std::string>& args) {
  // The environment is read first, so a flag overrides it, and the last of several equal flags
  // wins.
  ParsedSettings parsed{FromEnvironment(), {}, {}};
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--dev") {
      parsed.settings.developerMode = true;
    } else if (arg == "--server") {
      // In "--server --dev" the second flag is not swallowed: the error is recorded and --dev
      // takes effect on the next pass.
      bool given = i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0;
      if (!given) {
        parsed.errors.push_back("--server needs an address ws://HOST:PORT");
        continue;
      }
      parsed.settings.serverAddress = args[++i];
    } else if (arg == "--data-dir" || arg == "--save-dir") {
      // A following flag is not taken for the folder.
      bool given = i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0;
      // An argument that is present but empty is consumed and reported like a missing one.
      std::string folder = given ? args[++i] : "";
      if (folder.empty()) {
        parsed.errors.push_back(arg + " needs a folder");
        continue;
      }
      if (arg == "--data-dir") {
        parsed.settings.dataDir = folder;
        // The folder is now named explicitly, so DataDirNote must no longer list the search.
        parsed.settings.dataDirsSearched.clear();
      } else {
        parsed.settings.saveDir = folder;
      }
    } else {
      parsed.rest.push_back(arg);
    }
  }
  return parsed;
}

}  // namespace korvath
