/*
 * Sends log lines to stderr and to registered callbacks. Debug, Warning and Error all end in
 * Write, and one mutex guards the callbacks, the id counter and the echo level they share.
 */
#include "platform/runtime/Log.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>

namespace korvath {
namespace {

struct LogState {
  std::mutex mutex;
  std::map<int, Log::Callback> callbacks;
  int nextId = 1;
  LogLevel echo = std::getenv("KORVATH_DEBUG") ? LogLevel::Debug : LogLevel::Warning;
};

// Built on first use, so logging also works from the initialisers of other static objects.
LogState& State() {
  static LogState state;
  return state;
}

const char* LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    case LogLevel::Exception: return "exception";
  }
  return "?";
}

}  // namespace

void Log::Debug(const std::string& message) { Write(LogLevel::Debug, message); }
void Log::Warning(const std::string& message) { Write(LogLevel::Warning, message); }
void Log::Error(const std::string& message, const std::string& trace) { Write(LogLevel::Error, message, trace); }

void Log::Write(LogLevel level, const std::string& message, const std::string& trace) {
  std::map<int, Callback> callbacks;
  {
    std::lock_guard<std::mutex> lock(State().mutex);
    // Relies on LogLevel being declared from least to most severe. The level limits stderr alone;
    // callbacks get every message.
    if (level >= State().echo) std::fprintf(stderr, "[%s] %s%s\n", LevelName(level), message.c_str(), trace.c_str());
    // As the calls use this copy, a callback removed by another thread meanwhile may still be
    // called once more.
    callbacks = State().callbacks;
  }
  // Called outside the lock so a callback may log again.
  for (auto& [id, callback] : callbacks) callback(level, message, trace);
}

int Log::AddCallback(Callback callback) {
  std::lock_guard<std::mutex> lock(State().mutex);
  // Ids count up from 1 and are not handed out again after a removal.
  int id = State().nextId++;
  State().callbacks.emplace(id, std::move(callback));
  return id;
}

void Log::RemoveCallback(int id) {
  std::lock_guard<std::mutex> lock(State().mutex);
  State().callbacks.erase(id);
}

void Log::SetEchoLevel(LogLevel level) {
  std::lock_guard<std::mutex> lock(State().mutex);
  State().echo = level;
}

}  // namespace korvath
