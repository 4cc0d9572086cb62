#pragma once

#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/Geometry.h"

namespace korvath {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen this frame.
struct Touch {
  int fingerId = 0;
  Vec2 position;  // screen points
  TouchPhase phase = TouchPhase::Began;
};

// The screen's touches with their phases, read from the event system once a frame.
class InputHelper : public Component {
 public:
  ~InputHelper() override;
  void Update() override;
  // A new list of this frame's touches, in the order the event system knows them.
  static std::vector<Touch> GetTouches();

 private:
  static std::vector<Touch> touches_;
};

}  // namespace korvath
