#pragma once

#include <functional>
#include <string>

#include "platform/runtime/Geometry.h"
#include "platform/ui/Alignment.h"
#include "platform/ui/Color.h"

namespace korvath {

class Button;
class Image;
class SceneObject;
class Text;

// Small helpers the scene's builders share: children with a place and a size, images and texts.
class SceneBuild {
 public:
  static SceneObject* Child(SceneObject& parent, const std::string& name, Vec2 position, Vec2 size);
  static SceneObject* Stretched(SceneObject& parent, const std::string& name);  // fills the parent
  static void Stretch(SceneObject& object);  // the object fills its parent
  static Image* AddImage(SceneObject& parent, const std::string& name, Vec2 position, Vec2 size, Color color,
                         const std::string& sprite = "");
  // The four edges of a rect, `width` thick, inside it: a frame that costs no fill of its inside.
  static SceneObject* AddOutline(SceneObject& parent, const std::string& name, Vec2 position, Vec2 size, Color color,
                                 float width);
  static Text* AddText(SceneObject& parent, const std::string& name, Vec2 position, Vec2 size, int fontSize,
                       Alignment alignment);
  // A pressable panel with a bold label (the child "Label"), the button sound and a darker rim below.
  static Button* AddButton(SceneObject& parent, const std::string& name, Vec2 position, Vec2 size, Color color,
                           const std::string& label, int fontSize, Color textColor, std::function<void()> action = {});
  static Text* ButtonLabel(Button& button);
};

}  // namespace korvath
