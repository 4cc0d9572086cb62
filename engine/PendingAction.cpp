#include "engine/PendingAction.h"

#include <algorithm>

#include "engine/AnimationManager.h"
#include "platform/runtime/Runtime.h"

namespace korvath {

bool PendingAction::TryComplete() {
  if (AnimationManager::Paused()) return false;
  if (action) {
    if (started) return false;
    started = true;
    // An action that fails is done all the same, so its chain goes on; the boundary logs it.
    Runtime::Guard("action", [this] { action(this); });
    action = nullptr;
  }
  if (tween) return false;
  size_t index = 0;
  while (index < childActions.size()) {
    std::shared_ptr<PendingAction> child = childActions[index];  // kept alive while it runs
    if (child->TryComplete()) {
      auto it = std::find(childActions.begin(), childActions.end(), child);
      if (it != childActions.end()) childActions.erase(it);
    } else if (parallelize) {
      ++index;
    } else {
      break;
    }
    if (AnimationManager::Paused()) break;
  }
  return childActions.empty();
}

void PendingAction::AddChild(std::shared_ptr<PendingAction> element) {
  element->parentAction = this;
  // A node that gets children usually gets several: room for a few at once.
  if (childActions.empty()) childActions.reserve(kFewChildren);
  childActions.push_back(std::move(element));
}

PendingAction* PendingAction::FindRootAction() {
  PendingAction* node = this;
  while (node->parentAction) node = node->parentAction;
  return node;
}

bool PendingAction::Contains(const PendingAction* child) const {
  for (const auto& node : childActions)
    if (node.get() == child || node->Contains(child)) return true;
  return false;
}

}  // namespace korvath
