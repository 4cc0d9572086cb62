/*
 * Runs a second, separate set of action trees, built from PendingAction2 nodes, with its own root
 * list and pause flag. Nodes enter through Attach, either below a parent or as roots, and Update
 * gives the roots one completion attempt per frame. The durations are scaled by GLOBAL_MULTIPLIER,
 * which here depends on whether the main menu manager shows the game canvas.
 */
#include "engine/AnimationManager2.h"

#include <algorithm>

#include "engine/LogError.h"
#include "platform/runtime/BlockShelf.h"
#include "platform/tween/Tweens.h"
#include "shell/MainMenuManager.h"

namespace korvath {

AnimationManager2::AnimationManager2() { instance = this; }

AnimationManager2::~AnimationManager2() {
  if (instance == this) instance = nullptr;
}

AnimationManager2& AnimationManager2::Instance() {
  if (!instance) LogError::Log("AnimationManager2 is missing from the scene", true);
  return *instance;
}

void AnimationManager2::Update() {
  if (paused || rootPendingActions_->empty()) return;
  // The list walked stays alive if an action replaces it; the pass then ends.
  std::shared_ptr<NodeList> roots = rootPendingActions_;
  std::vector<PendingAction2*> completed;
  for (size_t i = 0; rootPendingActions_ == roots && i < roots->size(); ++i) {
    std::shared_ptr<PendingAction2> root = (*roots)[i];
    if (root->TryComplete()) completed.push_back(root.get());
    if (paused) break;
  }
  // Finished roots are erased only after the walk, so indices stay valid during it. If the list
  // was replaced meanwhile, this touches the old list alone and the new one keeps its roots.
  std::erase_if(*roots, [&](const std::shared_ptr<PendingAction2>& root) {
    return std::find(completed.begin(), completed.end(), root.get()) != completed.end();
  });
}

PendingAction2* AnimationManager2::Attach(std::shared_ptr<PendingAction2> node, PendingAction2* parent) {
  PendingAction2* raw = node.get();
  if (parent)
    parent->AddChild(std::move(node));
  else
    Instance().rootPendingActions_->push_back(std::move(node));
  return raw;
}

PendingAction2* AnimationManager2::GetNewRootAction() { return Attach(MakeShelved<PendingAction2>(), nullptr); }

PendingAction2* AnimationManager2::AddAction(PendingAction2::Action action, PendingAction2* parent,
                                             bool parallelizeChildren) {
  auto node = MakeShelved<PendingAction2>();
  node->action = std::move(action);
  node->parallelize = parallelizeChildren;
  return Attach(std::move(node), parent);
}

PendingAction2* AnimationManager2::AddTween(TweenPtr tween, PendingAction2* parent) {
  auto node = MakeShelved<PendingAction2>();
  // A null or dead tween leaves the node without one, since its kill callback could no longer fire
  // and the node would wait forever.
  if (tween && tween->IsActive()) {
    node->tween = tween;
    std::weak_ptr<PendingAction2> waiting = node;
    tween->OnKill([waiting] {
      if (auto n = waiting.lock()) n->tween.reset();
    });
  }
  return Attach(std::move(node), parent);
}

PendingAction2* AnimationManager2::AddPause(float time, PendingAction2* parent) {
  SequencePtr pause = Tweens::NewSequence();
  pause->AppendInterval(time);
  return AddTween(std::move(pause), parent);
}

PendingAction2* AnimationManager2::AddPauseStep(float (*duration)(), PendingAction2* parent, float factor) {
  // The duration is read when the step runs, so a change of speed made after queuing still counts.
  // The pause becomes a child of the step, which keeps the wait inside the chain.
  return AddAction([duration, factor](PendingAction2* step) { AddPause(duration() * factor, step); }, parent);
}

bool AnimationManager2::IsActionActive(const PendingAction2* node) {
  if (!instance) return false;
  for (const auto& root : *instance->rootPendingActions_)
    if (root->Contains(node)) return true;
  return false;
}

// Swapping in a fresh list, instead of clearing the old one, lets an Update in progress finish its
// current root and notice the change.
void AnimationManager2::RemoveAllPendingActions() { Instance().rootPendingActions_ = std::make_shared<NodeList>(); }

float AnimationManager2::GLOBAL_MULTIPLIER() {
  if (!MainMenuManager::instance || !MainMenuManager::instance->gameCanvasVisible()) return 1;
  if (CATCHING_UP || FORFEITING) return 1e-6f;
  if (MULTI_ANIMATION) return speedMultiplier * 0.75f;
  return speedMultiplier;
}

}  // namespace korvath
