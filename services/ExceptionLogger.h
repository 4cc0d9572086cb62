#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/runtime/Component.h"

namespace korvath {

// Carries the runtime's own error and exception lines, from whichever thread wrote them, to
// LogError on the main thread: queued under a lock, drained once a frame.
class ExceptionLogger : public Component {
 public:
  enum class LogType { Error, Assert, Warning, Log, Exception };

  // Takes Error, Assert and Exception entries; only queues them.
  void HandleLog(const std::string& condition, const std::string& stackTrace, LogType type);

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  struct Entry {
    LogType type;
    std::string condition;
    std::string stackTrace;
  };
  // Shared with the log callback, which another thread may still be running after OnDisable.
  struct Queue {
    std::mutex mutex;
    std::vector<Entry> entries;
    void Push(const std::string& condition, const std::string& stackTrace, LogType type);
  };
  std::shared_ptr<Queue> queue_ = std::make_shared<Queue>();
  int subscription_ = 0;
};

}  // namespace korvath
