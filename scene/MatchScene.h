#pragma once

namespace korvath {

class Canvas;
class DeckManager;
class GameEngine;
class Runtime;
class SceneObject;

// The match screen, built in code at the 1280×720 reference size: the match canvas with its
// table, the players' column strip and the draw area, the two player holders (local side on
// top), the round caption, turn timer, status line, speed and menu buttons, the phase banner,
// the conquest display and the pause dialog, and the layers of flying icons, focus rings,
// dialogs and tooltips; the engine and the draw deck with their scene references; and the
// templates of players, cards, stat widgets, highlights and dialogs. Managers that already exist
// get their templates and match layers.
class MatchScene {
 public:
  static constexpr int GOLD_PER_WASTE = 3;  // the gold a card pays when it is picked as waste

  Canvas* canvas = nullptr;
  GameEngine* engine = nullptr;  // starts (and makes its players) at the next frame
  DeckManager* deck = nullptr;
  SceneObject* topPlayerParent = nullptr;
  SceneObject* bottomPlayerParent = nullptr;
  SceneObject* iconLayer = nullptr;
  SceneObject* focusLayer = nullptr;
  SceneObject* dialogLayer = nullptr;
  SceneObject* topmostDialogLayer = nullptr;
  SceneObject* tooltipList = nullptr;

  static MatchScene Build(Runtime& runtime);
};

}  // namespace korvath
