#pragma once

namespace korvath {

class MainMenuManager;
class Runtime;
class SpriteRegistry;

// The menus, built in code at the 1280×720 reference size on a canvas of their own above the
// match layer: the main view (title, play, rematch and learn, the row of views), the top bar
// (name, coins, settings, play offline), the splash, the views, the settings panel and the menu's
// two dialog layers; and the metagame's templates (the quests dialog). Sets the menu controller's
// references and the dialog manager's menu layers and templates.
class MenuScene {
 public:
  static constexpr const char* PLAY = "Play";
  static constexpr const char* REMATCH = "Rematch";
  static constexpr const char* LEARN = "Learn";
  static constexpr const char* SETTINGS = "Settings";
  static constexpr const char* BACK = "Back";

  static void Build(Runtime& runtime, SpriteRegistry& sprites, MainMenuManager& menu);
};

}  // namespace korvath
