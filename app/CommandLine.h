#pragma once

#include <map>
#include <string>
#include <vector>

namespace korvath {

// One option of a command: a switch ("--json") or an option with a value ("--out FILE").
struct OptionSpec {
  std::string name;
  std::string valueName;  // empty for a switch
  bool required = false;
};

// A command of the executable: "" is the plain `korvath`, others are subcommands.
struct CommandSpec {
  std::string name;
  std::string positionalName;  // e.g. "FILE" for a command taking one positional argument; empty: none
  std::vector<OptionSpec> options;
  bool positionalOptional = false;
  std::string usage = {};  // the usage line's arguments, when they read better written out
};

// A parsed command line: the command, its options and positional argument.
class CommandLine {
 public:
  // Parses the arguments (without the program name) against the known commands. The first
  // argument names a subcommand when it matches one; otherwise the plain command applies.
  // Returns false and sets error() on unknown commands, unknown options or missing values.
  bool Parse(const std::vector<std::string>& args, const std::vector<CommandSpec>& commands);

  const std::string& command() const { return command_; }
  const std::string& error() const { return error_; }
  bool helpRequested() const { return help_; }
  const std::string& positional() const { return positional_; }
  bool Has(const std::string& option) const { return options_.count(option) != 0; }
  std::string Get(const std::string& option, const std::string& fallback = {}) const;
  // A whole number in 0..max; false when the option is absent or malformed.
  bool GetCount(const std::string& option, int max, int& out) const;

  // "usage: korvath ..." with one line per command.
  static std::string Usage(const std::vector<CommandSpec>& commands, const std::string& program);

 private:
  std::string command_;
  std::string error_;
  std::string positional_;
  bool help_ = false;
  std::map<std::string, std::string> options_;
};

}  // namespace korvath
