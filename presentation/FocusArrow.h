#pragma once

#include "platform/runtime/Component.h"
#include "platform/runtime/Geometry.h"
#include "platform/runtime/Ref.h"
#include "platform/tween/Tween.h"

namespace korvath {

class Image;
class ParticleEffect;
class SceneObject;

// An animated pointer aimed at an object: it flies in with a particle trail, or bounces in
// place, as its template says. Whoever makes an arrow removes it.
class FocusArrow : public Component {
 public:
  TweenPtr _tween;  // first the start delay, then the endless loop
  bool hasParticles = false;
  bool bounces = false;
  Ref<Image> image;               // the arrow's picture
  Ref<ParticleEffect> particles;  // the trail, with hasParticles

  static FocusArrow* ShowArrowAt(SceneObject* target, float delay, float xOffset, float yOffset);
  void PointAtWithDelay(SceneObject* target, float delay, float xOffset, float yOffset);
  void PointAt(Vec2 targetPos, float localXOffset, float localYOffset);
  void Remove();
  void Hide();
  void Unhide();

  void OnDestroy() override;
};

}  // namespace korvath
