/*
 * Runs a wait indicator: SetActive switches an endless rotation tween and the optional particle on
 * or off together, and destruction kills the tween.
 */
#include "presentation/Cursor.h"

#include "platform/tween/Tweens.h"
#include "platform/ui/ParticleEffect.h"

namespace korvath {

Cursor::~Cursor() = default;

void Cursor::OnDestroy() {
  Tweens::KillTweensOf(&gameObject());
  StopSpinning();
}

void Cursor::SetActive(bool value) {
  _active = value;
  if (value) {
    StartSpinning();
    if (particle) particle->Play();
    return;
  }
  StopSpinning();
  if (particle) particle->Stop();
}

void Cursor::StartSpinning() {
  if (spinning()) return;
  _tween = Tweens::Rotate(&gameObject(), -360, SPIN_SECONDS);
  // Each loop adds another -360 degrees at constant speed, so the turn shows no seam.
  _tween->SetRelative().SetLoops(-1, LoopType::Incremental).SetEase(EaseType::Linear);
}

void Cursor::StopSpinning() {
  if (_tween) _tween->Kill();
  _tween.reset();
}

}  // namespace korvath
