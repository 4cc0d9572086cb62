/*
 * Queues a stat icon's flight on the action tree, with a trail and a sound running beside it.
 * FlyIcon puts the icon in the layer of the current screen, adds the move under the invoker and
 * then an action that releases the icon. The trail and sound sit in a separate sequence that is
 * not on the tree.
 */
#include "engine/MatchShell.h"
#include "presentation/FlyingIconManager.h"

#include "cards/Card.h"
#include "cards/Stat.h"
#include "engine/AnimationManager.h"
#include "platform/tween/Tweens.h"
#include "presentation/AudioManager.h"

namespace korvath {
namespace {

// How strongly the InBack ease pulls the icon backwards before it sets off.
constexpr float kFlightOvershoot = 1.3f;

}  // namespace

FlyingIconManager::FlyingIconManager() { instance = this; }

FlyingIconManager::~FlyingIconManager() {
  if (instance == this) instance = nullptr;
}

SceneObject* FlyingIconManager::GetIconParent() {
  if (!instance) return nullptr;
  bool game = MatchShell::MatchShown();
  return game ? instance->gameIconParent.Get() : instance->menuIconParent.Get();
}

void FlyingIconManager::FlyIcon(PendingAction* invoker, Stat* stat, Vec2 startPos, Vec2 endPos, float startDelay,
                                float moveDuration, std::function<void()> onStart) {
  // The release must follow the move, so a flight without an invoker gets a root of its own.
  if (!invoker) invoker = AnimationManager::GetNewRootAction();
  SceneObject& icon = stat->gameObject();
  icon.SetParent(GetIconParent(), false);
  icon.SetPosition(startPos);

  // Checked in the later steps, since the icon may be gone by then.
  Ref<Stat> flying(stat);
  SequencePtr sideShow = Tweens::NewSequence();
  // With a delay of 1 s and a move of 2 s the trail starts at 2 s and the swoosh plays at 2.4 s.
  sideShow->AppendInterval(startDelay + 0.5f * moveDuration);
  sideShow->AppendCallback([flying] {
    if (flying) flying->StartTrail();
  });
  sideShow->AppendInterval(0.2f * moveDuration);
  sideShow->AppendCallback([] {
    if (AudioManager::instance) AudioManager::instance->PlayEffect(AudioManager::instance->clipSwoosh);
  });

  TweenPtr move = Tweens::Move(&icon, endPos, moveDuration);
  move->SetDelay(startDelay).SetEase(EaseType::InBack, kFlightOvershoot);
  if (onStart) move->OnStart(std::move(onStart));
  AnimationManager::AddTween(move, invoker);
  AnimationManager::AddAction(
      [flying](PendingAction*) {
        if (flying) flying->Release();
      },
      invoker);
}

}  // namespace korvath
