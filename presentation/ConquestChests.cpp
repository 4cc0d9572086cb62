/*
 * Resets the conquest display between uses and slides its VS marker sideways. vsObject must be
 * set, while either attacker column may be missing.
 */
#include "presentation/ConquestChests.h"

#include <vector>

#include "cards/Card.h"
#include "cards/Stat.h"
#include "engine/AnimationManager.h"
#include "platform/runtime/SceneObject.h"
#include "platform/tween/Tweens.h"

namespace korvath {

void ConquestChests::Reset() {
  Vec2 local = vsObject->localPosition();
  vsObject->SetLocalPosition({VS_START_X, local.y});
  for (SceneObject* column : {player0Attackers.Get(), player1Attackers.Get()}) {
    if (!column) continue;
    // Stats are gathered before any is released, because a release may change the child list being
    // walked.
    std::vector<Stat*> stats;
    for (SceneObject* child : column->Children())
      if (Stat* stat = child->GetComponent<Stat>()) stats.push_back(stat);
    for (Stat* stat : stats) stat->Release();
  }
}

void ConquestChests::AnimateVsTo(PendingAction* invoker, Vec2 pos) {
  // When the marker is already at that x, no tween is added under the invoker.
  if (vsObject->position().x == pos.x) return;
  AnimationManager::AddTween(Tweens::MoveX(vsObject.Get(), pos.x, AnimationManager::FAST_MOVE_DURATION()), invoker);
}

}  // namespace korvath
