#pragma once

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace korvath {

class GameEngine;
class PauseDialog;
class SceneObject;
class Text;

// The match's menu button in the corner and the pause dialog it opens: "Resume" closes it,
// "Rules" opens the rules sheet, two switches turn sound and music on and off, and the quit
// button (labelled by the match start) asks before it leaves the match. Escape opens and closes
// the dialog (and first closes the rules sheet or a question on top).
class PauseMenu : public Component {
 public:
  static constexpr const char* RESUME = "Resume";
  static constexpr const char* RULES = "Rules";
  static constexpr const char* CONFIRM_TITLE = "Forfeit?";
  static constexpr const char* CONFIRM_TEXT = "Forfeiting ends the match now and counts as a loss.";
  static constexpr const char* KEEP_PLAYING = "Keep Playing";

  Ref<GameEngine> engine;

  // The button goes on the HUD, the dialog into the game's dialog layer, hidden.
  static PauseDialog* Build(SceneObject& hud, SceneObject& dialogLayer, GameEngine& engine);

  void Update() override;
  void AskToLeave();  // the quit button: a question whose second answer leaves the match
};

}  // namespace korvath
