#pragma once

#include <vector>

#include "engine/MatchContext.h"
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
  static constexpr InContext<&MatchContext::inputHelper> instance{};

  InputHelper();
  ~InputHelper() override;
  void Update() override;
  // A new list of this frame's touches, in the order the event system knows them (none without
  // an input helper in the scene).
  static std::vector<Touch> GetTouches();

 private:
  std::vector<Touch> touches_;
};

}  // namespace korvath
