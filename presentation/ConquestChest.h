#pragma once

#include <string>
#include <vector>

#include "engine/MatchContext.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace korvath {

class ParticleEffect;

// One chest marker of the conquest display: an image on the marker and a label among its
// children showing a place name drawn for the match.
class ConquestChest : public Component {
 public:
  static const std::vector<std::string> PLACE_NAMES;
  static constexpr InContext<&MatchContext::chestNames> names{};  // not yet used in this match

  Ref<ParticleEffect> particle;  // the burst when the chest is won

  static void Init();  // all 18 names again
  void HandleStartConquest();
  void Hide();
  void HandleEndConquest();
};

}  // namespace korvath
