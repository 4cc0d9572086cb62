/*
 * Uses `_glow` as the sign that a glow exists: starting does nothing while it is set, and stopping
 * clears it so that a later start makes a new one.
 */
#include "presentation/GlowBadge.h"

#include "platform/runtime/Runtime.h"
#include "platform/ui/ParticleEffect.h"

namespace korvath {

void GlowBadge::StartGlow() {
  if (_glow) return;
  SceneObject* object = runtime().Instantiate(glowTemplate, &gameObject(), false);
  if (!object) return;
  object->SetLocalPosition(localPosition);
  _glow = object->GetComponent<ParticleEffect>();
}

void GlowBadge::StopGlow() {
  if (!_glow) return;
  _glow->Stop();
  runtime().Destroy(&_glow->gameObject());
  _glow.Reset();
}

}  // namespace korvath
