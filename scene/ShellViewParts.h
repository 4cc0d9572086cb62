#pragma once

#include <functional>
#include <string>

#include "platform/runtime/Component.h"
#include "platform/runtime/Geometry.h"
#include "platform/ui/Color.h"

namespace korvath {

class Button;
class GridLayoutGroup;
class MainMenuManager;
class SceneObject;
class ScrollRect;
class Text;

// Keeps a scroll view's content as tall as the rows of its grid, so that every row can be
// scrolled into view.
class GridContentFitter : public Component {
 public:
  void LateUpdate() override;
};

// The pieces the menu views' builders share.
class ShellViewParts {
 public:
  // The way back to the main menu, on the bar at the bottom of the screen.
  static Button* AddBackButton(SceneObject& view, MainMenuManager& menu);
  // A vertical scroll view at position with a grid of cells in its content; returns the content.
  static SceneObject* AddScrollGrid(SceneObject& parent, const std::string& name, Vec2 position, Vec2 size,
                                    Vec2 cellSize, Vec2 spacing, ScrollRect** scroll = nullptr);
  static Text* AddLabel(SceneObject& parent, const std::string& name, Vec2 position, Vec2 size, int fontSize,
                        Color color, bool bold);
  // A centred label with the game's icon codes shown as icons: laid out at the card text's size
  // and drawn shrunk to fontSize, so its icons keep to the proportions of the words around them
  // and to their line.
  static Text* AddIconLabel(SceneObject& parent, const std::string& name, Vec2 position, Vec2 size, int fontSize,
                            Color color);
};

}  // namespace korvath
