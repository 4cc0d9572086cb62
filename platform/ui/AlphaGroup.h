#pragma once

#include "platform/runtime/Component.h"

namespace korvath {

class SceneObject;

// Fades, locks or makes pointer-transparent a whole subtree. Alphas multiply down the tree.
class AlphaGroup : public Component {
 public:
  float alpha = 1;
  bool interactable = true;    // false: nothing below takes clicks, presses or drags
  bool blocksRaycasts = true;  // false: pointers pass through everything below

  // The product of the alphas of the enabled groups on object and its ancestors.
  static float InheritedAlpha(const SceneObject& object);
  static bool AllowsInteraction(const SceneObject& object);
  static bool AllowsRaycasts(const SceneObject& object);
};

}  // namespace korvath
