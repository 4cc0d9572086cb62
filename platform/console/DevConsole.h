#pragma once

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console/ConsoleCommand.h"

namespace korvath {

enum class ConsoleLineKind { Input, Output, Error };

struct ConsoleLine {
  ConsoleLineKind kind = ConsoleLineKind::Output;
  std::string text;
  bool operator==(const ConsoleLine&) const = default;
};

// The developer console: registered commands run from typed lines. Lines are split at spaces;
// double quotes keep spaces ("a b"), and inside them \" and \\ stand for " and \. Command names
// match in any case. Every problem becomes an error line in the output; "help" and
// "help <command>" are built in.
class DevConsole {
 public:
  static constexpr size_t kMaxOutput = 500;
  static constexpr size_t kMaxHistory = 100;

  DevConsole() = default;
  ~DevConsole();
  DevConsole(const DevConsole&) = delete;
  DevConsole& operator=(const DevConsole&) = delete;

  // The console the game registers its commands on; none until the host sets one.
  static DevConsole* Current();
  static void SetCurrent(DevConsole* console);

  bool developerMode() const { return developerMode_; }
  void SetDeveloperMode(bool on) { developerMode_ = on; }

  // A bad command (empty or spaced name, "help", a name taken in any case, no handler, a
  // required argument after an optional one, an enumeration without values, a default that
  // does not parse) is a fatal error.
  void Register(ConsoleCommand command);
  void Unregister(std::string_view name);
  bool Has(std::string_view name) const;

  // Runs one line; true when a command ran to its end.
  bool Execute(std::string_view line);
  void Print(std::string text) { Add(ConsoleLineKind::Output, std::move(text)); }
  void PrintError(std::string text) { Add(ConsoleLineKind::Error, std::move(text)); }
  void ClearOutput() { output_.clear(); }

  const std::deque<ConsoleLine>& output() const { return output_; }  // oldest first, last kMaxOutput
  // Entered lines, oldest first; a line repeating the one before is kept once.
  const std::deque<std::string>& history() const { return history_; }

  // Splits a line into words; none (and a message) for an unterminated quote.
  static std::optional<std::vector<std::string>> Split(std::string_view line, std::string& error);

 private:
  void Add(ConsoleLineKind kind, std::string text);
  void Remember(std::string line);
  void Help(const std::vector<std::string>& words);
  const ConsoleCommand* Lookup(std::string_view name) const;
  bool BindArgs(const ConsoleCommand& command, const std::vector<std::string>& words, ConsoleArgs& args);

  std::map<std::string, ConsoleCommand> commands_;  // by lower-case name
  std::deque<ConsoleLine> output_;
  std::deque<std::string> history_;
  bool developerMode_ = false;
};

}  // namespace korvath
