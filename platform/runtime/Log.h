#pragma once

#include <functional>
#include <stdexcept>
#include <string>

namespace korvath {

enum class LogLevel { Debug, Warning, Error, Exception };

// Thrown after a fatal error has been logged; the runtime's error boundary catches it and
// abandons only the callback that raised it.
class FatalError : public std::runtime_error {
 public:
  explicit FatalError(const std::string& message) : std::runtime_error(message) {}
};

// The process-wide log. Callbacks may be invoked from any thread that logs.
class Log {
 public:
  using Callback = std::function<void(LogLevel, const std::string& message, const std::string& trace)>;

  static void Debug(const std::string& message);
  static void Warning(const std::string& message);
  static void Error(const std::string& message, const std::string& trace = {});
  static void Write(LogLevel level, const std::string& message, const std::string& trace = {});

  static int AddCallback(Callback callback);
  static void RemoveCallback(int id);
  // Lines at or above this level go to stderr (Warning by default; Debug with KORVATH_DEBUG set).
  static void SetEchoLevel(LogLevel level);
};

}  // namespace korvath
