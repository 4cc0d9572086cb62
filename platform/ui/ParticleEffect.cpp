/*
 * Emits and moves particles in steps, with directions drawn from a seeded generator. Emit only
 * advances the random state and records a run of draws; Build turns runs into particles when they
 * are read or outlive a step. Simulate first ages and moves what exists, then emits for the
 * elapsed time, so new particles start at age 0 at the end of the step.
 */
#include "platform/ui/ParticleEffect.h"

#include <algorithm>
#include <cmath>
#include <numeric>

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
  // Xorshift never leaves zero, so a zero seed becomes 1.
  state_ = seed ? seed : 1;
  Emit(burstCount);
}

void ParticleEffect::Stop() { playing_ = false; }

void ParticleEffect::Clear() {
  particles_.clear();
  unbuilt_.clear();
}

namespace {
// xorshift32
uint32_t NextState(uint32_t state) {
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  return state;
}
}  // namespace

int ParticleEffect::particleCount() const {
  return std::accumulate(unbuilt_.begin(), unbuilt_.end(), static_cast<int>(particles_.size()),
                         [](int sum, const Emission& e) { return sum + e.count; });
}

const std::vector<Particle>& ParticleEffect::particles() const {
  Build();
  return particles_;
}

void ParticleEffect::Emit(int count) {
  count = std::min(count, maxParticles - particleCount());
  if (count <= 0) return;
  uint32_t start = state_;
  // Advancing now keeps later draws the same whether this run is built or dropped.
  for (int i = 0; i < count; ++i) state_ = NextState(state_);
  if (!unbuilt_.empty()) {
    Emission& last = unbuilt_.back();
    // Runs merge only if their draws are consecutive and their settings equal, since Build applies
    // one set of settings to the whole run.
    if (last.end == start && last.direction == direction && last.spread == spread && last.speed == speed &&
        last.lifetime == lifetime) {
      last.end = state_;
      last.count += count;
      return;
    }
  }
  unbuilt_.push_back({start, state_, count, direction, spread, speed, lifetime});
}

void ParticleEffect::Build() const {
  for (const Emission& e : unbuilt_) {
    uint32_t state = e.state;
    for (int i = 0; i < e.count; ++i) {
      state = NextState(state);
      // The top 24 bits fit a float exactly, giving a value from 0 up to but not including 1. With
      // direction 90 and spread 60, 0.25 gives 75 degrees.
      float random01 = static_cast<float>(state >> 8) / 16777216.0f;
      float angle = (e.direction + (random01 - 0.5f) * e.spread) * 3.14159265358979f / 180.0f;
      particles_.push_back({{0, 0}, {std::cos(angle) * e.speed, std::sin(angle) * e.speed}, 0, e.lifetime});
    }
  }
  unbuilt_.clear();
}

void ParticleEffect::Simulate(float dt) {
  if (dt <= 0) return;
  std::erase_if(unbuilt_, [dt](const Emission& e) { return dt >= e.lifetime; });
  Build();  // the survivors move from the origin like the rest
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
    // The fraction carries over: at rate 10 and steps of 0.016 the debt grows by 0.16, and the
    // seventh step emits one particle.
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
