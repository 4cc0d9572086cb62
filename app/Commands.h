#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "platform/files/Settings.h"
#include "shell/MainMenuManager.h"

namespace korvath {

// What a desktop command asks for once its arguments have been checked: the window (the menus,
// or one of their roads into a match at once), or a screenshot drawn offscreen.
struct DesktopRequest {
  MatchRoad road = MatchRoad::None;  // the road the window opens on; None: the main menu
  std::string roadID;                // the campaign level's or the tutorial's id
  bool screenshot = false;
  bool watch = false;           // the screenshot shows a watched match rather than the menus
  std::optional<int32_t> seed;  // the watched match's seed for a screenshot; none: a fresh one
  int frames = 1;               // frames run before the screenshot is taken
  std::string out;              // the screenshot's PNG
  std::string campaignLevelID;  // the screenshot shows a campaign level's match; "" for none
  std::string friendPassword;   // the Online road: a friend room instead of matchmaking
};

// Runs a desktop request: the desktop code itself, or the executable's loader of the module that
// holds it. Returns the exit code.
using DesktopRunner = std::function<int(const DesktopRequest& request, const Settings& settings)>;

// Parses the arguments (without the program name), checks them and runs the command they name,
// handing desktop commands to `desktop`. Returns the exit code: 2 for bad usage.
int RunCommandLine(const std::vector<std::string>& args, const DesktopRunner& desktop);

// The ids of the three tutorials a player can start.
bool IsTutorialID(const std::string& id);

// The usage text: one line per command, then the common flags.
std::string Usage();
// Prints the problem and the usage on stderr; returns the exit code for bad usage (2).
int BadUsage(const std::string& problem);
// Prints "korvath: <message>" on stderr; returns the exit code for a failed command (1).
int CommandError(const std::string& message);

}  // namespace korvath
