#pragma once

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Color.h"

namespace korvath {

class ParticleEffect;
class SceneObject;

// A wait indicator: while active it spins without end and plays its particle.
class Cursor : public Component {
 public:
  static constexpr float SPIN_SECONDS = 1.5f;

  float idleMinScale = 0.25f;  // not used
  float idleMaxScale = 0.5f;   // not used
  float maxScale = 1;          // not used
  TweenPtr _currentTween;      // not used
  Color color = Color::White();  // not used
  Ref<ParticleEffect> particle;

  ~Cursor() override;
  void OnDestroy() override;

  bool active() const { return _active; }
  void SetActive(bool value);
  void StartSpinning();
  void StopSpinning();
  bool spinning() const { return _tween && _tween->IsActive(); }

  // These do nothing; the players call StartIdle and Flash.
  void StartIdle() {}
  void ScaleToMax(float /*normalizedDistance*/) {}
  void Flash(bool /*valid*/) {}
  void Reset() {}
  void MoveTo(SceneObject* /*transform*/) {}

 private:
  bool _active = false;
  TweenPtr _tween;
};

}  // namespace korvath
