#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace korvath {

enum class ConsoleArgType { Int, Float, Bool, String, Enum };

using ConsoleValue = std::variant<int, float, bool, std::string>;

// One typed argument of a command. Without a default it must be given; optional arguments
// come last.
struct ConsoleArg {
  std::string name;
  ConsoleArgType type = ConsoleArgType::String;
  std::vector<std::pair<std::string, int>> values;  // Enum: names (any case when typed) and their numbers
  std::optional<std::string> defaultValue;          // as it would be typed

  static ConsoleArg Int(std::string name, std::optional<int> fallback = std::nullopt);
  static ConsoleArg Float(std::string name, std::optional<float> fallback = std::nullopt);
  static ConsoleArg Bool(std::string name, std::optional<bool> fallback = std::nullopt);
  static ConsoleArg String(std::string name, std::optional<std::string> fallback = std::nullopt);
  static ConsoleArg Enum(std::string name, std::vector<std::pair<std::string, int>> values,
                         std::optional<std::string> fallback = std::nullopt);

  // Reads typed text: the value (an Enum gives its number) and the text as registered (an
  // Enum's name in its registered case). False with a message naming the argument.
  bool Parse(std::string_view text, ConsoleValue& value, std::string& canonical, std::string& error) const;
  std::string Usage() const;  // "<amount:int>", "[fast:bool=false]", "<level:NORMAL|HARD>"
};

// The arguments of one run, by name. Asking for a name the command does not have, or for the
// wrong type, is a fatal error (a fault in the command).
class ConsoleArgs {
 public:
  int Int(std::string_view name) const;  // Int and Enum arguments
  float Float(std::string_view name) const;
  bool Bool(std::string_view name) const;
  const std::string& String(std::string_view name) const;  // any argument, as typed (an Enum's name)

 private:
  friend class DevConsole;
  struct Entry {
    std::string name;
    ConsoleValue value;
    std::string text;
  };
  const Entry& Get(std::string_view name) const;
  template <class T> const T& As(std::string_view name) const;

  std::vector<Entry> entries_;
};

// A command of the developer console. Cheats (anything that grants coins, cards, wins…) run
// only in developer mode.
struct ConsoleCommand {
  std::string name;
  std::string description;
  std::vector<ConsoleArg> args;
  bool cheat = false;
  std::function<void(const ConsoleArgs&)> run;

  std::string Usage() const;  // "AddCoins <amount:int>"
};

}  // namespace korvath
