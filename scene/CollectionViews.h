#pragma once

namespace korvath {

class MainMenuManager;
class Runtime;
class SceneObject;
class SpriteRegistry;

// The collection's screens on the menu canvas: the cards view, pack opening with the main menu's
// pack badge, and the loadout dialog's template; with what their cards need in the menus (the
// card templates, a resting match engine, the metagame manager and the card seams).
class CollectionViews {
 public:
  static constexpr const char* TYPE_TAB = "TypeTab";
  static constexpr const char* RIVAL_BUTTON = "RivalButton";
  static constexpr const char* LOCKED_SLOT = "LockedSlot";
  static constexpr const char* COUNT_LABEL = "CountLabel";
  static constexpr const char* PHASE_ICON = "PhaseIcon";
  static constexpr const char* PACK_BURST = "PackBurst";

  // Before the views: templates, sprites, managers and seams.
  static void Prepare(Runtime& runtime, SpriteRegistry& sprites, MainMenuManager& menu);
  // The menu view of that index (cards 0, pack opening 3); none for the views built elsewhere.
  static SceneObject* BuildView(int index, SceneObject& canvas, MainMenuManager& menu);
  // The pack badge on the main view.
  static void BuildPackBadge(SceneObject& mainView, MainMenuManager& menu);
};

}  // namespace korvath
