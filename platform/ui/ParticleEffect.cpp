#include "platform/ui/ParticleEffect.h"

#include <algorithm>
#include <cmath>

#include "platform/runtime/Runtime.h"

namespace korvath {

ParticleEffect::ParticleEffect() { raycastTarget = false; }

void ParticleEffect::Start() {
  if (playOnStart) Play();
}

void ParticleEffect::Update() { Simulate(runtime().time().deltaTime); }

void ParticleEffect::Play() {
  playing_ = true;
  time_ = 0;
  emitDebt_ = 0;
  state_ = seed ? seed : 1;
  Emit(burstCount);
}

void ParticleEffect::Stop() { playing_ = false; }

void ParticleEffect::Clear() { particles_.clear(); }

float ParticleEffect::Random01() {
  // xorshift32
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return static_cast<float>(state_ >> 8) / 16777216.0f;
}

void ParticleEffect::Emit(int count) {
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
    float angle = (direction + (Random01() - 0.5f) * spread) * 3.14159265358979f / 180.0f;
    particles_.push_back({{0, 0}, {std::cos(angle) * speed, std::sin(angle) * speed}, 0, lifetime});
  }
}

void ParticleEffect::Simulate(float dt) {
  if (dt <= 0) return;
  for (Particle& p : particles_) {
    p.age += dt;
    p.position += p.velocity * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
  if (!playing_) return;

  float left = dt;
  for (int cycles = 0; playing_ && left > 0 && cycles < 1000; ++cycles) {
    bool endsCycle = duration <= 0 || left >= duration - time_;
    float step = endsCycle ? std::max(0.0f, duration - time_) : left;
    emitDebt_ += emissionRate * step;
    int count = static_cast<int>(emitDebt_);
    emitDebt_ -= static_cast<float>(count);
    Emit(count);
    left -= step;
    time_ += step;
    if (!endsCycle) break;
    if (looping && duration > 0) {
      time_ = 0;
      Emit(burstCount);
    } else {
      playing_ = false;
    }
  }
}

}  // namespace korvath
