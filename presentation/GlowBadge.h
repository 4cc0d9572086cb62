#pragma once

#include <string>

#include "platform/runtime/Component.h"
#include "platform/runtime/Geometry.h"
#include "platform/runtime/Ref.h"

namespace korvath {

class ParticleEffect;

// A particle glow on a badge, made from a template; starting it twice makes one glow.
class GlowBadge : public Component {
 public:
  std::string glowTemplate;
  Ref<ParticleEffect> _glow;
  Vec2 localPosition;

  void StartGlow();
  void StopGlow();
};

}  // namespace korvath
