#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace korvath {

struct ParsedSettings;

// The settings every command shares: where the data and the saves are, and developer mode.
struct Settings {
  std::filesystem::path dataDir;
  std::filesystem::path saveDir;
  bool developerMode = false;
  // The folders looked in for the tables when none of them holds them; empty otherwise.
  std::vector<std::filesystem::path> dataDirsSearched;
  // --server ws://HOST:PORT or http://HOST:PORT: the korvath-server of the rooms and the backend,
  // one port for both; empty: the game plays offline.
  std::string serverAddress;
  std::string roomNameKey;  // KORVATH_ROOM_KEY: the key friend rooms are named with, shared by all clients
  std::string analyticsKey;  // KORVATH_ANALYTICS_KEY: the key of the server's analytics sink; never logged

  // Where the tables may be for an executable at exe: "data" beside it or up to two folders
  // above it (the source tree of a build), then the installed share/korvath beside its bin.
  static std::vector<std::filesystem::path> DataDirCandidates(const std::filesystem::path& exe);
  // The first candidate of this executable that holds cards.csv; none when no candidate does.
  static std::optional<std::filesystem::path> DefaultDataDir();
  // A note for a failed table read: where the tables were looked for, and how to name the folder.
  std::string DataDirNote() const;
  // $XDG_DATA_HOME/korvath, else ~/.local/share/korvath.
  static std::filesystem::path DefaultSaveDir();
  // The defaults, overridden by KORVATH_DATA_DIR and KORVATH_SAVE_DIR when set; the analytics key
  // from KORVATH_ANALYTICS_KEY.
  static Settings FromEnvironment();
  // FromEnvironment, overridden by --data-dir DIR, --save-dir DIR, --server ADDR and --dev wherever they stand
  // in args (without the program name). Other arguments are handed back in order.
  static ParsedSettings Parse(const std::vector<std::string>& args);
};

struct ParsedSettings {
  Settings settings;
  std::vector<std::string> rest;
  std::vector<std::string> errors;  // e.g. "--data-dir needs a folder"; the setting keeps its value
};

}  // namespace korvath
