#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/AutoSeats.h"
#include "app/CommandLine.h"
#include "platform/files/Settings.h"
#include "scene/LocalMatch.h"

namespace korvath {

// What a desktop command asks for once its arguments have been checked: the window (the title,
// or a match in it), or a screenshot drawn offscreen.
struct DesktopRequest {
  std::optional<LocalMatchKind> kind;  // a match rather than the title; a screenshot only watches
  SeatKinds seats{SeatKind::Random, SeatKind::Random};  // the computer's seats of the match
  bool screenshot = false;
  std::optional<int32_t> seed;  // the watched match's seed for a screenshot; none: a fresh one
  int frames = 1;               // frames run before the screenshot is taken
  std::string out;              // the screenshot's PNG
  std::optional<ServerAddress> server;  // an online match (kind Online) on this room server
  std::string friendPassword;               // online: a friend room instead of matchmaking
};

// Runs a desktop request: the desktop code itself, or the executable's loader of the module that
// holds it. Returns the exit code.
using DesktopRunner = std::function<int(const DesktopRequest& request, const Settings& settings)>;

// Parses the arguments (without the program name), checks them and runs the command they name,
// handing desktop commands to `desktop`. Returns the exit code: 2 for bad usage.
int RunCommandLine(const std::vector<std::string>& args, const DesktopRunner& desktop);

// The usage text: one line per command, then the common flags.
std::string Usage();
// Prints the problem and the usage on stderr; returns the exit code for bad usage (2).
int BadUsage(const std::string& problem);
// Prints "korvath: <message>" on stderr; returns the exit code for a failed command (1).
int CommandError(const std::string& message);

}  // namespace korvath
