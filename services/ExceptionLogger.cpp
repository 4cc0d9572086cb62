/*
 * Collects error lines from the runtime log and reports them through LogError. The log callback,
 * on whichever thread it runs, pushes into a shared queue that drops plain and warning lines;
 * Update empties that queue and reports outside the lock.
 */
#include "services/ExceptionLogger.h"

#include "engine/LogError.h"
#include "platform/runtime/Log.h"

namespace korvath {

namespace {

const char* TypeName(ExceptionLogger::LogType type) {
  switch (type) {
    case ExceptionLogger::LogType::Error: return "Error";
    case ExceptionLogger::LogType::Assert: return "Assert";
    case ExceptionLogger::LogType::Warning: return "Warning";
    case ExceptionLogger::LogType::Log: return "Log";
    case ExceptionLogger::LogType::Exception: return "Exception";
  }
  return "";
}

ExceptionLogger::LogType TypeOf(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return ExceptionLogger::LogType::Log;
    case LogLevel::Warning: return ExceptionLogger::LogType::Warning;
    case LogLevel::Error: return ExceptionLogger::LogType::Error;
    case LogLevel::Exception: return ExceptionLogger::LogType::Exception;
  }
  return ExceptionLogger::LogType::Log;
}

}  // namespace

void ExceptionLogger::Queue::Push(const std::string& condition, const std::string& stackTrace, LogType type) {
  // Dropped before locking, so ordinary log lines never wait for the mutex.
  if (type == LogType::Warning || type == LogType::Log) return;
  std::lock_guard<std::mutex> lock(mutex);
  entries.push_back({type, condition, stackTrace});
}

void ExceptionLogger::HandleLog(const std::string& condition, const std::string& stackTrace, LogType type) {
  queue_->Push(condition, stackTrace, type);
}

void ExceptionLogger::OnEnable() {
  // The lambda holds its own reference to the queue and not to this object, so a late call still
  // finds a live queue.
  subscription_ = Log::AddCallback(
      [queue = queue_](LogLevel level, const std::string& message, const std::string& trace) {
        queue->Push(message, trace, TypeOf(level));
      });
}

void ExceptionLogger::OnDisable() {
  Log::RemoveCallback(subscription_);
  subscription_ = 0;
}

void ExceptionLogger::Update() {
  std::vector<Entry> entries;
  {
    // The swap keeps the lock short. Reporting under it could deadlock if something logged there
    // came back into Push.
    std::lock_guard<std::mutex> lock(queue_->mutex);
    entries.swap(queue_->entries);
  }
  // Passing false keeps LogError from throwing, which would lose the remaining entries.
  for (const Entry& entry : entries) LogError::Log(TypeName(entry.type) + entry.condition + entry.stackTrace, false);
}

}  // namespace korvath
