/*
 * Describes the arguments of console commands, turns typed text into their values and hands these
 * to a running command by name. The factories store a default as text, so a default and a typed
 * word go through the same Parse and come out alike. Parse reports bad text through its result and
 * a message, since that is a mistake in typing. Asking ConsoleArgs for a wrong name or type logs
 * and throws instead, since that is a mistake in the command.
 */
#include "platform/console/ConsoleCommand.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <initializer_list>
#include <system_error>

#include "platform/runtime/Log.h"

namespace korvath {

namespace {

// Texts of different length compare unequal, because both ends go to std::equal. The unsigned char
// parameters matter: std::tolower is undefined for negative values other than EOF.
bool SameText(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](unsigned char x, unsigned char y) {
    return std::tolower(x) == std::tolower(y);
  });
}

// std::to_chars writes the shortest text that reads back as the same float, whatever the locale,
// so a default of 0.1f is stored as "0.1" and Parse restores it exactly.
std::string FloatText(float value) {
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return ec == std::errc() ? std::string(buffer, end) : "0";
}

// Being noreturn lets Get and As end in a call to it without returning a reference.
[[noreturn]] void Fault(const std::string& message) {
  Log::Error(message);
  throw FatalError(message);
}

const char* TypeName(ConsoleArgType type) {
  switch (type) {
    case ConsoleArgType::Int: return "int";
    case ConsoleArgType::Float: return "float";
    case ConsoleArgType::Bool: return "bool";
    case ConsoleArgType::String: return "text";
    // An Enum has no fixed type name; Usage lists its values instead.
    case ConsoleArgType::Enum: break;
  }
  return "";
}

}  // namespace

ConsoleArg ConsoleArg::Int(std::string name, std::optional<int> fallback) {
  return {std::move(name), ConsoleArgType::Int, {}, fallback ? std::optional(std::to_string(*fallback)) : std::nullopt};
}

ConsoleArg ConsoleArg::Float(std::string name, std::optional<float> fallback) {
  return {std::move(name), ConsoleArgType::Float, {}, fallback ? std::optional(FloatText(*fallback)) : std::nullopt};
}

ConsoleArg ConsoleArg::Bool(std::string name, std::optional<bool> fallback) {
  return {std::move(name), ConsoleArgType::Bool, {},
          fallback ? std::optional<std::string>(*fallback ? "true" : "false") : std::nullopt};
}

ConsoleArg ConsoleArg::String(std::string name, std::optional<std::string> fallback) {
  return {std::move(name), ConsoleArgType::String, {}, std::move(fallback)};
}

// The fallback is the name of a value, not its number, since it is parsed like typed text.
ConsoleArg ConsoleArg::Enum(std::string name, std::vector<std::pair<std::string, int>> values,
                            std::optional<std::string> fallback) {
  return {std::move(name), ConsoleArgType::Enum, std::move(values), std::move(fallback)};
}

// The canonical text is filled in before the value is checked, so it says nothing about success;
// callers must go by the result.
bool ConsoleArg::Parse(std::string_view text, ConsoleValue& value, std::string& canonical, std::string& error) const {
  auto fail = [&](const std::string& what) {
    error = name + ": \"" + std::string(text) + "\" " + what;
    return false;
  };
  const char* first = text.data();
  const char* last = text.data() + text.size();
  canonical = std::string(text);
  switch (type) {
    case ConsoleArgType::Int: {
      int number = 0;
      auto [end, ec] = std::from_chars(first, last, number);
      if (ec == std::errc::result_out_of_range) return fail("is out of range");
      // Comparing end with last rejects leftovers: "12x" reads 12 and stops at the x. Empty text
      // and a leading "+" fail as well, because from_chars finds no number there.
      if (ec != std::errc() || end != last) return fail("is not a whole number");
      value = number;
      return true;
    }
    case ConsoleArgType::Float: {
      float number = 0;
      auto [end, ec] = std::from_chars(first, last, number);
      // from_chars also accepts "inf" and "nan", which the isfinite test turns away.
      if (ec != std::errc() || end != last || !std::isfinite(number)) return fail("is not a number");
      value = number;
      return true;
    }
    case ConsoleArgType::Bool: {
      auto any = [text](std::initializer_list<std::string_view> words) {
        return std::any_of(words.begin(), words.end(), [text](std::string_view w) { return SameText(text, w); });
      };
      if (any({"true", "1", "on", "yes"})) value = true;
      else if (any({"false", "0", "off", "no"})) value = false;
      else return fail("is not true or false");
      return true;
    }
    case ConsoleArgType::String:
      value = std::string(text);
      return true;
    case ConsoleArgType::Enum: {
      // The first match wins if two names differ only in case. The number is stored as an int,
      // which is why ConsoleArgs::Int reads Enum arguments.
      for (const auto& [valueName, number] : values) {
        if (SameText(text, valueName)) {
          value = number;
          canonical = valueName;
          return true;
        }
      }
      std::string names;
      for (const auto& entry : values) names += (names.empty() ? "" : ", ") + entry.first;
      return fail("is none of " + names);
    }
  }
  return fail("has an unknown type");
}

std::string ConsoleArg::Usage() const {
  std::string kind;
  if (type == ConsoleArgType::Enum) {
    for (const auto& entry : values) kind += (kind.empty() ? "" : "|") + entry.first;
  } else {
    kind = TypeName(type);
  }
  if (defaultValue) return "[" + name + ":" + kind + "=" + *defaultValue + "]";
  return "<" + name + ":" + kind + ">";
}

// The name must match exactly, including case, unlike the command names and Enum values a user
// types.
const ConsoleArgs::Entry& ConsoleArgs::Get(std::string_view name) const {
  for (const Entry& entry : entries_)
    if (entry.name == name) return entry;
  Fault("console argument \"" + std::string(name) + "\" does not exist");
}

template <class T>
const T& ConsoleArgs::As(std::string_view name) const {
  const Entry& entry = Get(name);
  // The variant must hold exactly T; nothing is converted, so asking for Float on an Int argument
  // is a fault.
  if (const T* value = std::get_if<T>(&entry.value)) return *value;
  Fault("console argument \"" + std::string(name) + "\" has another type");
}

int ConsoleArgs::Int(std::string_view name) const { return As<int>(name); }
float ConsoleArgs::Float(std::string_view name) const { return As<float>(name); }
bool ConsoleArgs::Bool(std::string_view name) const { return As<bool>(name); }
// The reference points into this object's entries, so a command that keeps the text beyond its run
// must copy it.
const std::string& ConsoleArgs::String(std::string_view name) const { return Get(name).text; }

std::string ConsoleCommand::Usage() const {
  std::string usage = name;
  for (const ConsoleArg& arg : args) usage += " " + arg.Usage();
  return usage;
}

}  // namespace korvath
