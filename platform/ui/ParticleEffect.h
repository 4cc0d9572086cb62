#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/runtime/Geometry.h"
#include "platform/ui/Graphic.h"

namespace korvath {

struct Particle {
  Vec2 position;  // local to the effect's object
  Vec2 velocity;
  float age = 0;
  float lifetime = 1;
};

// Small deterministic particles: emitted at the object's origin in a cone around `direction`,
// moving straight at `speed`, on scaled time. The same seed gives the same particles.
class ParticleEffect : public Graphic {
 public:
  ParticleEffect();

  float duration = 1;        // seconds of emission per cycle
  bool looping = false;
  bool playOnStart = false;  // plays before its first update
  float emissionRate = 10;   // particles per second
  int burstCount = 0;        // particles emitted at once when a cycle starts
  float lifetime = 1;
  float speed = 50;
  float direction = 90;      // degrees, counter-clockwise from +x
  float spread = 360;        // cone width in degrees
  float size = 8;            // drawn width and height
  int maxParticles = 500;
  uint32_t seed = 1;
  std::string sprite;        // drawn picture; empty draws a square

  GraphicKind kind() const override { return GraphicKind::Particles; }

  void Play();  // restarts the cycle and the random sequence
  void Stop();  // stops emitting; live particles run out their lifetime
  void Clear(); // removes live particles
  bool isPlaying() const { return playing_; }  // emitting
  int particleCount() const;
  const std::vector<Particle>& particles() const;
  float time() const { return time_; }  // seconds into the current cycle

  void Start() override;
  void Update() override;
  void Simulate(float dt);  // one step; Update calls it with the frame's scaled delta

 private:
  // Particles emitted but not built yet: a run of draws from one random state, with the
  // settings they were emitted with. They sit at the origin with age 0 until built, so a step
  // of their lifetime or more ends them unseen; they are built when read or when they survive.
  struct Emission {
    uint32_t state;  // random state before the first draw
    uint32_t end;    // and after the last
    int count;
    float direction, spread, speed, lifetime;
  };
  void Emit(int count);
  void Build() const;

  mutable std::vector<Particle> particles_;
  mutable std::vector<Emission> unbuilt_;
  bool playing_ = false;
  float time_ = 0;
  float emitDebt_ = 0;
  uint32_t state_ = 1;
};

}  // namespace korvath
