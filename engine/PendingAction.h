#pragma once

#include <memory>
#include <vector>

#include "engine/ActionCallback.h"
#include "platform/runtime/BlockShelf.h"
#include "platform/tween/Tween.h"

namespace korvath {

// One node of the match's deferred action tree: a step to run, a tween to wait for, or just a
// holder of child steps. A node completes when its action has run, its tween has ended and all
// its children have completed. Node pointers handed out stay valid while the node is in the tree.
class PendingAction {
 public:
  using Action = ActionCallback;
  static constexpr size_t kFewChildren = 4;

  PendingAction* parentAction = nullptr;  // empty for a root
  // Room for a few children comes from a shelf: most nodes that have children have a few.
  std::vector<std::shared_ptr<PendingAction>, ShelfAllocator<std::shared_ptr<PendingAction>, kFewChildren>>
      childActions;
  Action action;  // cleared after it has run
  TweenPtr tween;  // the tween this node waits for; cleared when the tween is killed
  bool parallelize = false;  // children advance side by side instead of one after another
  bool started = false;

  virtual ~PendingAction() = default;

  // True when the node is complete. Runs the action once; a sequential node waits for its first
  // incomplete child, a parallel one tries every child.
  virtual bool TryComplete();

  void AddChild(std::shared_ptr<PendingAction> element);
  PendingAction* FindRootAction();
  bool Contains(const PendingAction* child) const;  // among the descendants, not the node itself
};

}  // namespace korvath
