#pragma once

#include <cstdint>

#include "platform/audio/AudioClip.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace korvath {

class ParticleEffect;

// Plays a sound when the particle effect on its object gains particles, another when it loses
// some: one sound a frame however many changed.
class ParticleAudioEmitter : public Component {
 public:
  AudioClipPtr onBirthSound;  // may be none
  AudioClipPtr onDeathSound;  // may be none
  int32_t _numberOfParticles = 0;
  Ref<ParticleEffect> linkedParticleSystem;

  void Awake() override;
  void Update() override;
};

}  // namespace korvath
