#pragma once

#include <string>

#include "platform/runtime/Component.h"
#include "platform/runtime/Geometry.h"
#include "platform/runtime/Ref.h"
#include "presentation/ColorEnumHelper.h"
#include "presentation/IPooledObject.h"

namespace korvath {

class Text;

// A pooled short message ("Tax!", "Split!") that rises from a spot, fades and returns to its
// pool by itself. It never holds up the match.
class FloatingText : public Component, public IPooledObject {
 public:
  static constexpr float RISE = 35;
  static constexpr float FADE_SECONDS = 0.2f;  // not scaled by the animation speed

  Ref<Text> text;

  static void Show(Vec2 position, const std::string& message, ColorEnum color);
  void Float();

  void OnGetFromPool() override {}
  void OnReleaseToPool() override {}
  void Release() override;
  SceneObject* GetSceneObject() override;
  Component& pooledComponent() override { return *this; }
};

}  // namespace korvath
