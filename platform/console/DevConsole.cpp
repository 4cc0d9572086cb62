/*
 * Keeps the registered commands and runs them from typed lines. Execute echoes and remembers a
 * line, splits it into words, finds the command by lower-case name, binds the words to its
 * arguments by position and calls its handler under Runtime::Guard. Register does the strict
 * checks up front, so that the later steps can rely on well-formed commands and defaults. Problems
 * in a typed line become error lines, while a bad registration is fatal.
 */
#include "platform/console/DevConsole.h"

#include <algorithm>
#include <cctype>

#include "platform/runtime/Log.h"
#include "platform/runtime/Runtime.h"

namespace korvath {

namespace {

// Not owned: SetCurrent stores the pointer and the destructor clears it.
DevConsole* current = nullptr;

// Gives the form used for the keys of commands_; each lookup, insertion and removal must go
// through it to match.
std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

[[noreturn]] void Fault(const std::string& message) {
  Log::Error(message);
  throw FatalError(message);
}

}  // namespace

DevConsole::~DevConsole() {
  // Another console may have become current in the meantime, and destroying this one must not
  // unset it.
  if (current == this) current = nullptr;
}

DevConsole* DevConsole::Current() { return current; }

void DevConsole::SetCurrent(DevConsole* console) { current = console; }

void DevConsole::Register(ConsoleCommand command) {
  const std::string& name = command.name;
  // Split ends words at spaces and strips quotes, so such a name could not be typed plainly.
  if (name.empty() || std::any_of(name.begin(), name.end(), [](char c) { return IsSpace(c) || c == '"'; }))
    Fault("console command name \"" + name + "\" is empty or has spaces or quotes");
  std::string key = Lower(name);
  // Execute handles help before it looks up commands, so one registered under that name would not
  // be reached.
  if (key == "help") Fault("console command \"help\" is built in");
  if (commands_.count(key)) Fault("console command \"" + name + "\" is already registered");
  if (!command.run) Fault("console command \"" + name + "\" has nothing to run");
  bool optional = false;
  // Words are bound by position, so once one argument has a default each later one needs one too:
  // with [a] <b>, a single typed word would go to a and leave b missing.
  for (const ConsoleArg& arg : command.args) {
    if (arg.type == ConsoleArgType::Enum && arg.values.empty())
      Fault("console command \"" + name + "\": " + arg.name + " has no values");
    if (optional && !arg.defaultValue)
      Fault("console command \"" + name + "\": " + arg.name + " is required after an optional argument");
    optional = optional || arg.defaultValue.has_value();
    ConsoleValue value;
    std::string canonical, error;
    // Trying the default here means BindArgs can parse it later without a new way to fail.
    if (arg.defaultValue && !arg.Parse(*arg.defaultValue, value, canonical, error))
      Fault("console command \"" + name + "\" default " + error);
  }
  // The reference called name points into command, so it must not be used after this move.
  commands_.emplace(std::move(key), std::move(command));
}

void DevConsole::Unregister(std::string_view name) { commands_.erase(Lower(name)); }

bool DevConsole::Has(std::string_view name) const { return Lookup(name) != nullptr; }

const ConsoleCommand* DevConsole::Lookup(std::string_view name) const {
  auto it = commands_.find(Lower(name));
  return it == commands_.end() ? nullptr : &it->second;
}

// Quotes may begin or end inside a word: a"b c"d is the single word ab cd. Outside quotes a
// backslash is an ordinary character.
std::optional<std::vector<std::string>> DevConsole::Split(std::string_view line, std::string& error) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false, quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    if (quoted) {
      if (c == '"') {
        quoted = false;
      } else if (c == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) {
        // Drops the backslash and takes the character after it. Before other characters a
        // backslash stays, so "C:\dir" keeps its own.
        word += line[++i];
      } else {
        word += c;
      }
    } else if (c == '"') {
      // Setting inWord here makes "" count as an empty word, which is how an empty text argument
      // is typed.
      quoted = inWord = true;
    } else if (IsSpace(c)) {
      if (inWord) words.push_back(std::move(word));
      // A moved-from string has an unspecified value, so it is cleared before the next word.
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (quoted) {
    error = "unterminated quote";
    return std::nullopt;
  }
  if (inWord) words.push_back(std::move(word));
  return words;
}

bool DevConsole::Execute(std::string_view line) {
  auto first = std::find_if_not(line.begin(), line.end(), IsSpace);
  auto last = std::find_if_not(line.rbegin(), line.rend(), IsSpace).base();
  // A blank line is neither echoed nor remembered.
  if (first >= last) return false;
  std::string entered(first, last);
  // Echo and history come before anything that can fail, so a mistyped line can be recalled and
  // corrected.
  Add(ConsoleLineKind::Input, "> " + entered);
  Remember(entered);

  std::string error;
  auto words = Split(entered, error);
  if (!words) {
    PrintError(error);
    return false;
  }
  // front() is valid because the trimmed line holds a non-space character, and that yields at
  // least one word.
  if (Lower(words->front()) == "help") {
    Help(*words);
    return true;
  }
  const ConsoleCommand* command = Lookup(words->front());
  if (!command) {
    PrintError("unknown command \"" + words->front() + "\" (type help for the list)");
    return false;
  }
  if (command->cheat && !developerMode_) {
    PrintError("\"" + command->name + "\" is a cheat and runs only in developer mode (start with --dev)");
    return false;
  }
  ConsoleArgs args;
  if (!BindArgs(*command, *words, args)) return false;
  // A copy: the command may unregister itself while it runs.
  auto run = command->run;
  // Copied for the same reason as the handler: after the run, command may point to an erased
  // entry.
  std::string name = command->name;
  if (Runtime::Guard("console command", [&] { run(args); })) return true;
  PrintError("\"" + name + "\" failed (see the log)");
  return false;
}

// words[0] is the command's name, so argument i takes words[i + 1]. On failure args may be partly
// filled, and Execute then drops it.
bool DevConsole::BindArgs(const ConsoleCommand& command, const std::vector<std::string>& words, ConsoleArgs& args) {
  size_t given = words.size() - 1;
  if (given > command.args.size()) {
    PrintError("too many arguments; usage: " + command.Usage());
    return false;
  }
  for (size_t i = 0; i < command.args.size(); ++i) {
    const ConsoleArg& arg = command.args[i];
    if (i >= given && !arg.defaultValue) {
      PrintError("missing " + arg.Usage() + "; usage: " + command.Usage());
      return false;
    }
    ConsoleArgs::Entry entry{arg.name, {}, {}};
    std::string error;
    // A typed word wins over the default; the check above guarantees a default where no word was
    // given.
    if (!arg.Parse(i < given ? words[i + 1] : *arg.defaultValue, entry.value, entry.text, error)) {
      PrintError(error + "; usage: " + command.Usage());
      return false;
    }
    args.entries_.push_back(std::move(entry));
  }
  return true;
}

void DevConsole::Help(const std::vector<std::string>& words) {
  if (words.size() > 1) {
    const ConsoleCommand* command = Lookup(words[1]);
    if (!command) {
      PrintError("unknown command \"" + words[1] + "\" (type help for the list)");
      return;
    }
    Print(command->Usage() + (command->cheat ? "  (cheat, developer mode only)" : ""));
    if (!command->description.empty()) Print("  " + command->description);
    return;
  }
  Print("commands (help <command> for its arguments):");
  // The map's order lists the commands alphabetically, regardless of case.
  for (const auto& [key, command] : commands_)
    Print("  " + command.name + (command.cheat ? " (cheat)" : "") +
          (command.description.empty() ? "" : " - " + command.description));
}

// The oldest lines are dropped beyond the limit, so a chatty command cannot grow the output
// without end.
void DevConsole::Add(ConsoleLineKind kind, std::string text) {
  output_.push_back(ConsoleLine{kind, std::move(text)});
  while (output_.size() > kMaxOutput) output_.pop_front();
}

// Only the newest entry is compared: a, a, b, a is kept as a, b, a.
void DevConsole::Remember(std::string line) {
  if (!history_.empty() && history_.back() == line) return;
  history_.push_back(std::move(line));
  while (history_.size() > kMaxHistory) history_.pop_front();
}

}  // namespace korvath
