/*
 * Keeps the forest of pending action trees that drives the match and advances it once per frame.
 * The static Add functions build a node and hand it to Attach, which puts it under a parent or
 * among the roots. Update then offers each root a TryComplete call and drops the ones that report
 * completion. Pauses are tweens of a bare interval, so waiting for time and waiting for an
 * animation take the same path.
 */
#include "engine/AnimationManager.h"

#include <algorithm>

#include "engine/LogError.h"
#include "engine/MatchShell.h"
#include "platform/runtime/BlockShelf.h"
#include "platform/tween/Tweens.h"

namespace korvath {

AnimationManager::AnimationManager() { instance = this; }

AnimationManager::~AnimationManager() {
  // A manager created later may already have registered itself; destroying the older one must not
  // clear that registration.
  if (instance == this) instance = nullptr;
}

AnimationManager& AnimationManager::Instance() {
  if (!instance) LogError::Log("AnimationManager is missing from the scene", true);
  return *instance;
}

void AnimationManager::Update() {
  if (paused || rootPendingActions_->empty()) return;
  // The list walked stays alive if an action replaces it; the pass then ends.
  std::shared_ptr<NodeList> roots = rootPendingActions_;
  std::vector<PendingAction*> completed;
  // Actions may add roots during the pass, which can reallocate the vector, so the walk uses an
  // index and holds its own reference to the current root.
  for (size_t i = 0; rootPendingActions_ == roots && i < roots->size(); ++i) {
    std::shared_ptr<PendingAction> root = (*roots)[i];
    if (root->TryComplete()) completed.push_back(root.get());
    if (paused) break;
  }
  std::erase_if(*roots, [&](const std::shared_ptr<PendingAction>& root) {
    return std::find(completed.begin(), completed.end(), root.get()) != completed.end();
  });
}

PendingAction* AnimationManager::Attach(std::shared_ptr<PendingAction> node, PendingAction* parent) {
  PendingAction* raw = node.get();
  if (parent)
    parent->AddChild(std::move(node));
  else
    Instance().rootPendingActions_->push_back(std::move(node));
  return raw;
}

PendingAction* AnimationManager::GetNewRootAction() { return Attach(MakeShelved<PendingAction>(), nullptr); }

PendingAction* AnimationManager::AddAction(PendingAction::Action action, PendingAction* parent,
                                             bool parallelizeChildren) {
  auto node = MakeShelved<PendingAction>();
  node->action = std::move(action);
  node->parallelize = parallelizeChildren;
  return Attach(std::move(node), parent);
}

PendingAction* AnimationManager::AddTween(TweenPtr tween, PendingAction* parent) {
  auto node = MakeShelved<PendingAction>();
  if (tween && tween->IsActive()) {
    node->tween = tween;
    // The node owns the tween, so the kill callback holds the node weakly; a strong reference
    // would form a cycle.
    std::weak_ptr<PendingAction> waiting = node;
    tween->OnKill([waiting] {
      if (auto n = waiting.lock()) n->tween.reset();
    });
  }
  return Attach(std::move(node), parent);
}

PendingAction* AnimationManager::AddPause(float time, PendingAction* parent) {
  SequencePtr pause = Tweens::NewSequence();
  pause->AppendInterval(time);
  return AddTween(std::move(pause), parent);
}

PendingAction* AnimationManager::AddPauseStep(float (*duration)(), PendingAction* parent, float factor) {
  return AddAction([duration, factor](PendingAction* step) { AddPause(duration() * factor, step); }, parent);
}

bool AnimationManager::IsActionActive(const PendingAction* node) {
  if (!instance) return false;
  for (const auto& root : *instance->rootPendingActions_)
    if (root->Contains(node)) return true;
  return false;
}

void AnimationManager::RemoveAllPendingActions() { Instance().rootPendingActions_ = std::make_shared<NodeList>(); }

float AnimationManager::GLOBAL_MULTIPLIER() {
  if (!MatchShell::MatchShown()) return 1;
  // Durations shrink to almost nothing but stay above zero. Otherwise fast mode with overlapping
  // animations gives 0.5 × 0.75 = 0.375.
  if (CATCHING_UP || FORFEITING) return 1e-6f;
  if (MULTI_ANIMATION) return speedMultiplier * 0.75f;
  return speedMultiplier;
}

}  // namespace korvath
