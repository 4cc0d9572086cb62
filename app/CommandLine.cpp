/*
 * Checks arguments against a table of command specs and keeps the result as strings for later
 * queries. Parse picks the command first, since its spec decides which options and positional are
 * allowed, then reads the arguments in order and last looks for what is required. It stops at the
 * first problem. Parse doesn't clear earlier results, so each command line needs a fresh object.
 */
#include "app/CommandLine.h"

#include <cstdlib>

namespace korvath {

namespace {

const CommandSpec* FindCommand(const std::vector<CommandSpec>& commands, const std::string& name) {
  for (const auto& c : commands)
    if (c.name == name) return &c;
  return nullptr;
}

const OptionSpec* FindOption(const CommandSpec& command, const std::string& name) {
  for (const auto& o : command.options)
    if (o.name == name) return &o;
  return nullptr;
}

}  // namespace

bool CommandLine::Parse(const std::vector<std::string>& args, const std::vector<CommandSpec>& commands) {
  size_t i = 0;
  const CommandSpec* spec = nullptr;
  if (!args.empty() && args[0].rfind("-", 0) != 0) {
    spec = FindCommand(commands, args[0]);
    // An empty first argument would find the plain command, whose name is "", so that match is
    // refused too.
    if (!spec || spec->name.empty()) {
      error_ = "unknown command " + args[0];
      return false;
    }
    i = 1;
  } else {
    spec = FindCommand(commands, "");
  }
  if (!spec) {
    error_ = "a command is needed";
    return false;
  }
  command_ = spec->name;
  for (; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") {
      help_ = true;
      continue;
    }
    if (a.rfind("-", 0) != 0) {
      if (spec->positionalName.empty() || !positional_.empty()) {
        error_ = "unexpected argument " + a;
        return false;
      }
      positional_ = a;
      continue;
    }
    const OptionSpec* option = FindOption(*spec, a);
    if (!option) {
      error_ = "unknown option " + a;
      return false;
    }
    if (option->valueName.empty()) {
      // Stores an empty value, which is enough for Has to find the switch.
      options_[a];
    } else {
      if (i + 1 >= args.size()) {
        error_ = a + " needs " + option->valueName;
        return false;
      }
      // The next argument is taken whatever it looks like: "--out --json" stores "--json" as the
      // value. A repeated option keeps its last value.
      options_[a] = args[++i];
    }
  }
  // Help needs no required arguments, but an unknown option on the same line has already failed
  // above.
  if (help_) return true;
  for (const auto& o : spec->options) {
    if (o.required && !Has(o.name)) {
      error_ = (command_.empty() ? "" : command_ + " ") + "needs " + o.name + " " + o.valueName;
      return false;
    }
  }
  if (!spec->positionalName.empty() && !spec->positionalOptional && positional_.empty()) {
    error_ = command_ + " needs " + spec->positionalName;
    return false;
  }
  return true;
}

std::string CommandLine::Get(const std::string& option, const std::string& fallback) const {
  auto it = options_.find(option);
  return it == options_.end() ? fallback : it->second;
}

bool CommandLine::GetCount(const std::string& option, int max, int& out) const {
  auto it = options_.find(option);
  if (it == options_.end() || it->second.empty()) return false;
  char* end = nullptr;
  long value = std::strtol(it->second.c_str(), &end, 10);
  // With max 10, "12" and "7x" both fail, and out keeps its former value. A number too big for
  // long is clamped by strtol.
  if (*end != '\0' || value < 0 || value > max) return false;
  out = static_cast<int>(value);
  return true;
}

std::string CommandLine::Usage(const std::vector<CommandSpec>& commands, const std::string& program) {
  std::string text;
  bool first = true;
  for (const auto& c : commands) {
    // Seven spaces match the width of "usage: ", so the commands line up.
    text += first ? "usage: " : "       ";
    first = false;
    text += program;
    if (!c.name.empty()) text += " " + c.name;
    if (!c.usage.empty()) {
      text += " " + c.usage + "\n";
      continue;
    }
    if (!c.positionalName.empty()) text += " " + c.positionalName;
    for (const auto& o : c.options) {
      std::string part = o.name + (o.valueName.empty() ? "" : " " + o.valueName);
      text += o.required ? " " + part : " [" + part + "]";
    }
    text += "\n";
  }
  return text;
}

}  // namespace korvath
