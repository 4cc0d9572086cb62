#pragma once

namespace korvath {

class Runtime;
class SceneObject;

// The tutorials' pieces of the scene, built in code: the text box, the combat picture some boxes
// show beside them, the tutorial menu and its buttons, and the anchors of the match screen under
// which boxes are placed.
class TutorialTemplates {
 public:
  static constexpr const char* SCREEN = "TutorialScreen";
  static constexpr const char* MENU_BUTTON = "TutorialMenuButton";

  static void Register(Runtime& runtime);
  // The anchors on a layer of the match canvas, handed to the tutorial manager with the box.
  static void BuildAnchors(SceneObject& canvas);
};

}  // namespace korvath
