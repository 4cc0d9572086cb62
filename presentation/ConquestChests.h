#pragma once

#include "platform/runtime/Component.h"
#include "platform/runtime/Geometry.h"
#include "platform/runtime/Ref.h"

namespace korvath {

class PendingAction;
class SceneObject;

// The conquest display: the chest markers, both players' attacker columns and the VS marker
// that slides to the attacker being compared.
class ConquestChests : public Component {
 public:
  static constexpr float VS_START_X = -90;

  Ref<SceneObject> chestsParent;
  Ref<SceneObject> player0Attackers;
  Ref<SceneObject> player1Attackers;
  Ref<SceneObject> vsObject;

  // The VS marker back to its start; the stat widgets of both columns back to their pool.
  void Reset();
  // Under the invoker, slides the VS marker to pos's world x, unless it is there already.
  void AnimateVsTo(PendingAction* invoker, Vec2 pos);
};

}  // namespace korvath
