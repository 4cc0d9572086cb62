#pragma once

namespace korvath {

class MainMenuManager;
class Runtime;
class SceneObject;
class SpriteRegistry;

// The rivals view, built in code into its view object: the list of rivals, the three card slots
// with their rules and locked panels, the list of fitting cards with its slider, the rival's
// description and story, and the templates the view makes its pieces from.
class RivalsScene {
 public:
  static constexpr const char* RIVAL_BUTTON = "RivalButton";
  static constexpr const char* SLOT_DESCRIPTION = "RivalSlotDescription";
  static constexpr const char* LOCKED_SLOT = "LockedRivalSlot";
  static constexpr const char* UNLOCK_BUTTON = "RivalSlotUnlockButton";
  static constexpr const char* LOCKED_RIVAL_CARD_HOLDER = "LockedRivalCardHolder";

  static void Build(Runtime& runtime, SpriteRegistry& sprites, SceneObject& view, MainMenuManager& menu);
};

}  // namespace korvath
