/*
 * Makes an arrow from the template, waits, then loops its animation. `_tween` holds the wait first
 * and the loop after it, so Remove, Hide and OnDestroy act on whichever is current. The target's
 * position is read when the wait ends, and an arrow whose target is gone by then does not start.
 */
#include "presentation/FocusArrow.h"

#include "platform/runtime/Runtime.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/ParticleEffect.h"
#include "presentation/FocusManager.h"

namespace korvath {

FocusArrow* FocusArrow::ShowArrowAt(SceneObject* target, float delay, float xOffset, float yOffset) {
  FocusManager& manager = *FocusManager::instance;
  SceneObject* object = manager.runtime().Instantiate(manager.focusArrowTemplate, FocusManager::GetFocusParent());
  FocusArrow* arrow = object->GetComponent<FocusArrow>();
  // A bouncing arrow's picture stays hidden during the delay; PointAt shows it.
  if (arrow->bounces && arrow->image) arrow->image->SetEnabled(false);
  arrow->PointAtWithDelay(target, delay, xOffset, yOffset);
  return arrow;
}

void FocusArrow::PointAtWithDelay(SceneObject* target, float delay, float xOffset, float yOffset) {
  Ref<SceneObject> aim(target);
  Ref<FocusArrow> self(this);
  SequencePtr wait = Tweens::NewSequence();
  wait->AppendInterval(delay);
  wait->AppendCallback([self, aim, xOffset, yOffset] {
    // For a target 80 high, -40 + 10 lowers the aim by 30 from the target's position.
    if (self && aim) self->PointAt(aim->position(), xOffset, yOffset + (-0.5f * aim->size().y + 10));
  });
  _tween = wait;
}

void FocusArrow::PointAt(Vec2 targetPos, float localXOffset, float localYOffset) {
  SceneObject& object = gameObject();
  Vec2 offset{localXOffset, localYOffset};
  Ref<FocusArrow> self(this);
  if (hasParticles) {
    object.SetPosition(targetPos);
    // Without offsets the start lies 100 left of and 100 below the target, so the path points at
    // start + 100 touch the target itself.
    Vec2 start = object.localPosition() - Vec2{100, 100} + offset;
    object.SetLocalPosition(start);
    SequencePtr loop = Tweens::NewSequence();
    loop->AppendCallback([self] {
      if (self && self->particles) self->particles->Play();
    });
    loop->Append(Tweens::PathLocal(
        &object, {start + Vec2{100, 100}, start + Vec2{50, 80}, start + Vec2{100, 100}, start + Vec2{94, 57}}, 1.1f,
        10));
    loop->AppendInterval(1);
    loop->AppendCallback([self, start] {
      if (!self) return;
      // The trail stops before the jump back to the start, from where the next round begins.
      if (self->particles) self->particles->Stop();
      self->gameObject().SetLocalPosition(start);
    });
    loop->SetLoops(-1, LoopType::Restart);
    _tween = loop;
  } else if (bounces) {
    if (image) image->SetEnabled(true);
    object.SetPosition(targetPos);
    object.SetLocalPosition(object.localPosition() + Vec2{-25, -25} + offset);
    // Being relative, the move goes 25 further left and down in half a second, then back, without
    // end.
    _tween = Tweens::MoveLocal(&object, {-25, -25}, 0.5f);
    _tween->SetRelative().SetLoops(-1, LoopType::Yoyo);
  }
}

void FocusArrow::Remove() {
  if (_tween) _tween->Kill();
  runtime().Destroy(&gameObject());
}

void FocusArrow::Hide() {
  if (_tween) _tween->Pause();
  if (hasParticles && particles) particles->Stop();
  gameObject().SetActive(false);
}

void FocusArrow::Unhide() {
  gameObject().SetActive(true);
  if (_tween) {
    // Begins again from the start: an arrow hidden during its delay waits the full delay once
    // more.
    _tween->Restart(true);
    _tween->Play();
  }
}

void FocusArrow::OnDestroy() {
  if (_tween) _tween->Kill();
}

}  // namespace korvath
