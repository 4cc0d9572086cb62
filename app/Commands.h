#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "platform/files/Settings.h"

namespace korvath {

// A command of the executable and what runs it; returns the exit code.
struct Command {
  CommandSpec spec;
  std::function<int(const CommandLine& line, const Settings& settings)> run;
};

// Every command, the plain `korvath` first.
const std::vector<Command>& Commands();
std::vector<CommandSpec> CommandSpecs();
// The usage text: one line per command, then the common flags.
std::string Usage();
// Prints the problem and the usage on stderr; returns the exit code for bad usage (2).
int BadUsage(const std::string& problem);

}  // namespace korvath
