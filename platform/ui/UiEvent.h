#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "platform/runtime/Runtime.h"

namespace korvath {

// A list of listeners a widget calls (a button's click, a field's end of edit). Each listener
// runs inside the runtime's error boundary, so one failing listener does not stop the others.
template <class... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;

  int AddListener(Listener listener) {
    listeners_.push_back({nextId_, std::move(listener)});
    return nextId_++;
  }
  void RemoveListener(int id) {
    for (auto it = listeners_.begin(); it != listeners_.end(); ++it)
      if (it->id == id) {
        listeners_.erase(it);
        return;
      }
  }
  void RemoveAllListeners() { listeners_.clear(); }
  int listenerCount() const { return static_cast<int>(listeners_.size()); }

  void Invoke(Args... args) const {
    // A copy: listeners may add or remove listeners while running.
    std::vector<Entry> calls = listeners_;
    for (const Entry& e : calls) Runtime::Guard("ui listener", [&] { e.fn(args...); });
  }

 private:
  struct Entry {
    int id;
    Listener fn;
  };
  std::vector<Entry> listeners_;
  int nextId_ = 1;
};

}  // namespace korvath
