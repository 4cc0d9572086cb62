#pragma once

#include <string>

#include "platform/runtime/Component.h"
#include "platform/runtime/Geometry.h"

namespace korvath {

class Runtime;
class SceneObject;

// A root of widgets. A root canvas (no canvas above it) fills the scene root, which is the
// 1280×720 reference screen, and draws with its camera: canvases of higher cameraDepth draw on
// top. A nested canvas with overrideSorting draws apart from its parent canvas, ordered by its
// sorting layer and sortingOrder among the canvases of the same camera; without it, it is part
// of its parent. A disabled canvas hides everything under it.
class Canvas : public Component {
 public:
  static constexpr float kReferenceWidth = 1280;
  static constexpr float kReferenceHeight = 720;

  int cameraDepth = 0;  // root canvases only
  bool overrideSorting = false;
  std::string sortingLayerName = "Default";
  int sortingOrder = 0;

  void Awake() override;  // a root canvas stretches its rect over the scene root

  bool isRootCanvas() const;
  Canvas* rootCanvas();
  // Layout positions are in reference units already.
  float scaleFactor() const { return 1; }

  // Screen points are reference units from the lower-left corner of the screen, y up.
  static Vec2 ScreenToWorld(Runtime& runtime, Vec2 screen);
  static Vec2 WorldToScreen(Runtime& runtime, Vec2 world);
  // Runs every active layout group now, parents before children (they also run each frame).
  static void ForceUpdateLayouts(Runtime& runtime);
};

}  // namespace korvath
