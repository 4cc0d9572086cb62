#pragma once

namespace korvath {

class ConquestChests;
class SceneObject;

// The conquest display in the draw area (the pools are away while it shows): a row of three
// chests with their place names, the attackers of the player on top above the VS marker and
// those of the player below under it.
class ConquestPanel {
 public:
  static constexpr int CHESTS = 3;

  static ConquestChests* Build(SceneObject& canvas);
};

}  // namespace korvath
