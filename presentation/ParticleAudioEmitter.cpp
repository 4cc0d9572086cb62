/*
 * Compares the particle count with the one from the frame before and sounds the net change, so one
 * birth and one death within a frame stay silent.
 */
#include "presentation/ParticleAudioEmitter.h"

#include "platform/ui/ParticleEffect.h"
#include "presentation/AudioManager.h"

namespace korvath {

void ParticleAudioEmitter::Awake() { linkedParticleSystem = GetComponent<ParticleEffect>(); }

void ParticleAudioEmitter::Update() {
  if (!linkedParticleSystem) return;
  int32_t count = linkedParticleSystem->particleCount();
  AudioManager* audio = AudioManager::instance;
  if (audio && count < _numberOfParticles && onDeathSound) audio->PlayEffect(onDeathSound);
  if (audio && count > _numberOfParticles && onBirthSound) audio->PlayEffect(onBirthSound);
  // Stored even when nothing could be played, so a missed change isn't sounded later.
  _numberOfParticles = count;
}

}  // namespace korvath
