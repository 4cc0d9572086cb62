#pragma once

#include "platform/runtime/Component.h"

namespace korvath {

// Plays the button sound when the button on its object is clicked, and closes the object's
// tooltip.
class GameButton : public Component {
 public:
  static constexpr float VOLUME = 0.3f;  // the button clip's volume (the audio manager's table)

  void Start() override;
  void Clicked();
};

}  // namespace korvath
