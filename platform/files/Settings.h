#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace korvath {

struct ParsedSettings;

// The settings every command shares: where the data and the saves are, and developer mode.
struct Settings {
  std::filesystem::path dataDir;
  std::filesystem::path saveDir;
  bool developerMode = false;
  std::string roomNameKey;  // KORVATH_ROOM_KEY: the key friend rooms are named with, shared by all clients

  // The first folder named "data" beside the executable or up to two folders above it, else
  // "data" in the current directory.
  static std::filesystem::path DefaultDataDir();
  // $XDG_DATA_HOME/korvath, else ~/.local/share/korvath.
  static std::filesystem::path DefaultSaveDir();
  // The defaults, overridden by KORVATH_DATA_DIR and KORVATH_SAVE_DIR when set.
  static Settings FromEnvironment();
  // FromEnvironment, overridden by --data-dir DIR, --save-dir DIR and --dev wherever they stand
  // in args (without the program name). Other arguments are handed back in order.
  static ParsedSettings Parse(const std::vector<std::string>& args);
};

struct ParsedSettings {
  Settings settings;
  std::vector<std::string> rest;
  std::vector<std::string> errors;  // e.g. "--data-dir needs a folder"; the setting keeps its value
};

}  // namespace korvath
