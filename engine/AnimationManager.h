#pragma once

#include <memory>
#include <vector>

#include "engine/MatchContext.h"
#include "engine/PendingAction.h"
#include "platform/runtime/Component.h"

namespace korvath {

// Advances the match's action tree once per frame and owns the animation durations, all scaled
// by one multiplier.
class AnimationManager : public Component {
 public:
  using NodeList = std::vector<std::shared_ptr<PendingAction>>;

  static constexpr InContext<&MatchContext::animationManager> instance{};

  // Shared by the whole match.
  static constexpr InContext<&MatchContext::speedMultiplier> speedMultiplier{};  // 1, or 0.5 in fast mode
  static constexpr InContext<&MatchContext::catchingUp> CATCHING_UP{};
  static constexpr InContext<&MatchContext::forfeiting> FORFEITING{};
  static constexpr InContext<&MatchContext::multiAnimation> MULTI_ANIMATION{};  // several stat animations overlap

  bool paused = false;

  AnimationManager();
  ~AnimationManager() override;

  void Update() override;  // the per-frame pass over the roots

  const NodeList& rootPendingActions() const { return *rootPendingActions_; }

  // A parent of none makes the new node a root.
  static PendingAction* GetNewRootAction();
  static PendingAction* AddAction(PendingAction::Action action, PendingAction* parent,
                                   bool parallelizeChildren = false);
  // Waits for the tween's end (its kill). A tween that is already dead is not waited for.
  static PendingAction* AddTween(TweenPtr tween, PendingAction* parent);
  // Waits time seconds, counted from now.
  static PendingAction* AddPause(float time, PendingAction* parent);
  // Waits duration() × factor seconds, counted from when the step is reached in its chain.
  static PendingAction* AddPauseStep(float (*duration)(), PendingAction* parent, float factor = 1);
  static bool IsActionActive(const PendingAction* node);
  // Drops every pending chain; their tweens play on with nothing waiting for them.
  static void RemoveAllPendingActions();
  static bool Paused() { return instance && instance->paused; }

  static float GLOBAL_MULTIPLIER();
  static float FLOATING_TEXT_DURATION() { return GLOBAL_MULTIPLIER() + GLOBAL_MULTIPLIER(); }
  static float FASTEST_MOVE_DURATION() { return 0.2f * GLOBAL_MULTIPLIER(); }
  static float FAST_MOVE_DURATION() { return 0.4f * GLOBAL_MULTIPLIER(); }
  static float LANDING_MOVE_DURATION() { return 0.4f * GLOBAL_MULTIPLIER(); }
  static float LANDING_PAUSE() { return 0.01f * GLOBAL_MULTIPLIER(); }
  static float LANDING_DURATION() { return 0.1f * GLOBAL_MULTIPLIER(); }
  static float LANDING_SHAKE() { return 0.3f * GLOBAL_MULTIPLIER(); }
  static float DAMAGE_SHAKE() { return 0.85f * GLOBAL_MULTIPLIER(); }
  static float MOVE_DURATION() { return 0.65f * GLOBAL_MULTIPLIER(); }
  static float OVERLAP_DELAY() { return 0.2f * GLOBAL_MULTIPLIER(); }
  static float FAST_OVERLAP_DELAY() { return 0.1f * GLOBAL_MULTIPLIER(); }
  static float ABILITY_FOCUS_PAUSE_DELAY() { return 0.35f * GLOBAL_MULTIPLIER(); }
  static float ABILITY_END_DELAY() { return 0.3f * GLOBAL_MULTIPLIER(); }
  static float PURCHASE_FOCUS_PAUSE_DELAY() { return 0.25f * GLOBAL_MULTIPLIER(); }
  static float FOCUS_ON_DURATION() { return 0.3f * GLOBAL_MULTIPLIER(); }
  static float FOCUS_OFF_DURATION() { return 0.2f * GLOBAL_MULTIPLIER(); }
  static float FADE_DURATION() { return 0.2f * GLOBAL_MULTIPLIER(); }
  static float PHASE_PAUSE_DELAY() { return 0.75f * GLOBAL_MULTIPLIER(); }
  static float STATUS_MESSAGE_DURATION() { return 0.045f * GLOBAL_MULTIPLIER(); }
  static float MIN_STATUS_MESSAGE_DURATION() { return 0.8f * GLOBAL_MULTIPLIER(); }
  static float MAX_STATUS_MESSAGE_DURATION() { return 1.8f * GLOBAL_MULTIPLIER(); }
  static float POP_DURATION() { return 0.2f * GLOBAL_MULTIPLIER(); }
  static float REFRESH_UI_PAUSE() { return 0.01f * GLOBAL_MULTIPLIER(); }
  static float ECONOMY_MANIPULATION_PAUSE() { return 0.2f * GLOBAL_MULTIPLIER(); }
  static float COMBAT_POS_DURATION() { return 0.5f * GLOBAL_MULTIPLIER(); }
  static float PHASE_TRANSITION_DURATION() { return 1.5f * GLOBAL_MULTIPLIER(); }
  static float REVEAL_RIVAL_CARD_PAUSE() { return 1.5f * GLOBAL_MULTIPLIER(); }

 private:
  static AnimationManager& Instance();
  static PendingAction* Attach(std::shared_ptr<PendingAction> node, PendingAction* parent);

  std::shared_ptr<NodeList> rootPendingActions_ = std::make_shared<NodeList>();
};

}  // namespace korvath
