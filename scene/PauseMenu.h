#pragma once

namespace korvath {

class GameEngine;
class PauseDialog;
class SceneObject;

// The match's menu button in the corner and the pause dialog it opens: "Resume" closes it, the
// quit button (labelled by the match start) leaves the match.
class PauseMenu {
 public:
  static constexpr const char* RESUME = "Resume";

  // The button goes on the HUD, the dialog into the game's dialog layer, hidden.
  static PauseDialog* Build(SceneObject& hud, SceneObject& dialogLayer, GameEngine& engine);
};

}  // namespace korvath
