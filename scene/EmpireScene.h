#pragma once

namespace korvath {

class MainMenuManager;
class Runtime;
class SceneObject;
class SpriteRegistry;

// The Empire view built in code on the menu canvas: the monthly statistics and the quests on the
// left, the alliance panel on the right and the way back on the bottom bar. Brings the alliance manager
// with its templates, whose road back online is the menu's.
class EmpireScene {
 public:
  static constexpr const char* VIEW = "EmpireView";
  static constexpr const char* STATS_OFFLINE = "StatsViewOffline";
  static constexpr const char* STATS = "StatsView";

  static SceneObject* Build(Runtime& runtime, SpriteRegistry& sprites, SceneObject& canvas, MainMenuManager& menu);
};

}  // namespace korvath
