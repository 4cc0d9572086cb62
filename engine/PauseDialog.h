#pragma once

#include <functional>

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace korvath {

class Button;

// The match's pause panel. Its quit button leaves the match; StartGame labels it.
class PauseDialog : public Component {
 public:
  Ref<Button> quitButton;
  std::function<void()> refreshSettings;  // set on the scene: redraws the switches of the settings it holds
};

}  // namespace korvath
