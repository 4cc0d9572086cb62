#pragma once

namespace korvath {

class MainMenuManager;
class Runtime;
class SceneObject;
class SpriteRegistry;

// The shop view built in code on the menu canvas: a row of page tabs, a grid of six item tiles
// and the way back on the bottom bar. Registers the tab and tile templates and the item pictures.
class ShopScene {
 public:
  static constexpr const char* VIEW = "ShopView";
  static constexpr const char* TAB = "ShopTab";
  static constexpr const char* TILE = "ShopTile";

  static SceneObject* Build(Runtime& runtime, SpriteRegistry& sprites, SceneObject& canvas, MainMenuManager& menu);
};

}  // namespace korvath
