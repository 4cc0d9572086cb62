#pragma once

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace korvath {

class MainMenuManager;
class SceneObject;
class Text;

// Over the board of an online match while the room manager searches: what the search is doing
// ("Looking for a match...", "Waiting for friend...") and a Cancel that leaves the search for the
// menus. It goes when the match starts.
class MatchmakingPanel : public Component {
 public:
  Ref<MainMenuManager> menu;
  Ref<SceneObject> shade;  // the panel's root, shown while there is a status
  Ref<Text> status;

  static MatchmakingPanel* Build(SceneObject& dialogLayer, MainMenuManager& menu);
  void LateUpdate() override;
  void Cancel();
};

}  // namespace korvath
