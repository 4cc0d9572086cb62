/*
 * Takes a label from the pool, sets its place, text and colour, and runs its rise and fade side by
 * side. The end of the fade returns the label to the pool. Nothing here is put on the action tree.
 */
#include "presentation/FloatingText.h"

#include <algorithm>

#include "engine/AnimationManager.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Text.h"
#include "presentation/FlyingIconManager.h"
#include "presentation/ObjectPoolManager.h"

namespace korvath {

void FloatingText::Show(Vec2 position, const std::string& message, ColorEnum color) {
  IPooledObject* pooled = ObjectPoolManager::instance->GetObject(PoolType::FLOATING_TEXT);
  FloatingText* floating = pooled->GetSceneObject()->GetComponent<FloatingText>();
  SceneObject& object = floating->gameObject();
  object.SetParent(FlyingIconManager::GetIconParent(), false);
  object.SetPosition(position);
  floating->text->text = message;
  floating->text->color = ColorEnumHelper::ColorEnumToColor(color);
  floating->Float();
}

void FloatingText::Float() {
  float d = AnimationManager::FLOATING_TEXT_DURATION();
  SceneObject& object = gameObject();
  Tweens::MoveLocalY(&object, object.localPosition().y + RISE, d)->SetEase(EaseType::Linear);
  // Starts from full opacity, whatever alpha the colour brought.
  text->color.a = 1;
  Ref<FloatingText> self(this);
  // With a duration of 1 s the fade waits 0.8 s and takes 0.2 s, ending with the rise; a duration
  // below 0.2 s starts it at once.
  Tweens::Fade(text.Get(), 0, FADE_SECONDS)->SetDelay(std::max(0.0f, d - FADE_SECONDS)).OnComplete([self] {
    if (self) self->Release();
  });
}

void FloatingText::Release() {
  if (ObjectPoolManager::instance) ObjectPoolManager::instance->ReleaseObject(PoolType::FLOATING_TEXT, this);
}

SceneObject* FloatingText::GetSceneObject() { return IsAlive() ? &gameObject() : nullptr; }

}  // namespace korvath
