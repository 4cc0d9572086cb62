/*
 * Builds every kind of tween and hands it to a manager, which steps it from a later update. Tweens
 * of an object go to the manager of that object's runtime; those made from a getter and setter,
 * and sequences, go to the current runtime's. Value tweens of an object share one template and
 * differ in the pair of functions they carry, while shakes and punches work out their whole list
 * of offsets when they are made. Killing by target is the one operation that reaches across all
 * the managers.
 */
#include "platform/tween/Tweens.h"

#include "platform/runtime/Runtime.h"
#include "platform/tween/PathTween.h"
#include "platform/tween/ShakeTween.h"

namespace korvath {

namespace {

// The accessors are plain function pointers, so only lambdas without captures convert to them.
// Anything that varies from call to call has to travel through end or duration.
template <class V>
TweenPtr Property(TweenManager& manager, SceneObject* object, V end, float duration,
                  typename PropertyTween<SceneObject, V>::Getter get,
                  typename PropertyTween<SceneObject, V>::Setter set) {
  return manager.Add(MakeShelved<PropertyTween<SceneObject, V>>(object, end, duration, get, set));
}

// The offsets are drawn from the manager's generator once, here, so a later SetSeed does not
// change a shake that already exists.
TweenPtr Shake(TweenManager& manager, SceneObject* object, ShakeTween::Property property, float duration,
               Vec2 strength, int vibrato, float randomness, bool fadeOut) {
  auto offsets = ShakeTween::ShakeOffsets(manager.random(), duration, strength, vibrato, randomness, fadeOut);
  return manager.Add(MakeShelved<ShakeTween>(object, property, duration, std::move(offsets)));
}

// Unlike a shake, a punch does not use the manager's generator, and its duration goes to the tween
// alone, not into the offsets.
TweenPtr Punch(TweenManager& manager, SceneObject* object, ShakeTween::Property property, Vec2 punch,
               float duration, int vibrato, float elasticity) {
  auto offsets = ShakeTween::PunchOffsets(punch, vibrato, elasticity);
  return manager.Add(MakeShelved<ShakeTween>(object, property, duration, std::move(offsets)));
}

}  // namespace

// Null is a valid input: the tween still needs a manager to hold it until its first step. Asking
// the object's own runtime keeps the tween in step with its object even when another runtime is
// current.
TweenManager& Tweens::ManagerOf(const SceneObject* object) {
  return object ? TweenManager::For(object->runtime()) : TweenManager::Current();
}

// The start is captured once and world positions are written from then on, so a parent that moves
// meanwhile does not carry the object along.
TweenPtr Tweens::Move(SceneObject* object, Vec2 position, float duration) {
  return Property<Vec2>(
      ManagerOf(object), object, position, duration, [](const SceneObject& o) { return o.position(); },
      [](SceneObject& o, Vec2 p) { o.SetPosition(p); });
}

// The setter reads y again at each write, so MoveX and MoveY can run together on one object; Move
// would overwrite both axes.
TweenPtr Tweens::MoveX(SceneObject* object, float x, float duration) {
  return Property<float>(
      ManagerOf(object), object, x, duration, [](const SceneObject& o) { return o.position().x; },
      [](SceneObject& o, float v) { o.SetPosition({v, o.position().y}); });
}

TweenPtr Tweens::MoveY(SceneObject* object, float y, float duration) {
  return Property<float>(
      ManagerOf(object), object, y, duration, [](const SceneObject& o) { return o.position().y; },
      [](SceneObject& o, float v) { o.SetPosition({o.position().x, v}); });
}

TweenPtr Tweens::MoveLocal(SceneObject* object, Vec2 position, float duration) {
  return Property<Vec2>(
      ManagerOf(object), object, position, duration, [](const SceneObject& o) { return o.localPosition(); },
      [](SceneObject& o, Vec2 p) { o.SetLocalPosition(p); });
}

TweenPtr Tweens::MoveLocalY(SceneObject* object, float y, float duration) {
  return Property<float>(
      ManagerOf(object), object, y, duration, [](const SceneObject& o) { return o.localPosition().y; },
      [](SceneObject& o, float v) { o.SetLocalPosition({o.localPosition().x, v}); });
}

TweenPtr Tweens::MoveAnchored(SceneObject* object, Vec2 position, float duration) {
  return Property<Vec2>(
      ManagerOf(object), object, position, duration, [](const SceneObject& o) { return o.anchoredPosition; },
      [](SceneObject& o, Vec2 p) { o.anchoredPosition = p; });
}

TweenPtr Tweens::Scale(SceneObject* object, Vec2 scale, float duration) {
  return Property<Vec2>(
      ManagerOf(object), object, scale, duration, [](const SceneObject& o) { return o.localScale; },
      [](SceneObject& o, Vec2 s) { o.localScale = s; });
}

// Touches y alone, so x stays free for others to change, whereas Scale writes both axes at every
// step.
TweenPtr Tweens::ScaleY(SceneObject* object, float y, float duration) {
  return Property<float>(
      ManagerOf(object), object, y, duration, [](const SceneObject& o) { return o.localScale.y; },
      [](SceneObject& o, float v) { o.localScale.y = v; });
}

// The change is the plain difference, with no wrapping at a full turn: from 350 to 10 it turns
// back by 340 degrees, not on by 20.
TweenPtr Tweens::Rotate(SceneObject* object, float degrees, float duration) {
  return Property<float>(
      ManagerOf(object), object, degrees, duration, [](const SceneObject& o) { return o.rotation; },
      [](SceneObject& o, float r) { o.rotation = r; });
}

TweenPtr Tweens::ShakePosition(SceneObject* object, float duration, Vec2 strength, int vibrato, float randomness,
                               bool fadeOut) {
  return Shake(ManagerOf(object), object, ShakeTween::Property::Position, duration, strength, vibrato, randomness,
               fadeOut);
}

TweenPtr Tweens::ShakeScale(SceneObject* object, float duration, Vec2 strength, int vibrato, float randomness,
                            bool fadeOut) {
  return Shake(ManagerOf(object), object, ShakeTween::Property::Scale, duration, strength, vibrato, randomness,
               fadeOut);
}

TweenPtr Tweens::ShakeRotation(SceneObject* object, float duration, float strength, int vibrato, float randomness,
                               bool fadeOut) {
  // Offsets are made from a Vec2 for all three properties, so the single strength goes in x and y
  // stays 0.
  return Shake(ManagerOf(object), object, ShakeTween::Property::Rotation, duration, {strength, 0}, vibrato,
               randomness, fadeOut);
}

TweenPtr Tweens::PunchPosition(SceneObject* object, Vec2 punch, float duration, int vibrato, float elasticity) {
  return Punch(ManagerOf(object), object, ShakeTween::Property::Position, punch, duration, vibrato, elasticity);
}

TweenPtr Tweens::PunchScale(SceneObject* object, Vec2 punch, float duration, int vibrato, float elasticity) {
  return Punch(ManagerOf(object), object, ShakeTween::Property::Scale, punch, duration, vibrato, elasticity);
}

TweenPtr Tweens::PunchRotation(SceneObject* object, float punch, float duration, int vibrato, float elasticity) {
  return Punch(ManagerOf(object), object, ShakeTween::Property::Rotation, {punch, 0}, duration, vibrato, elasticity);
}

// The waypoints are taken by value and moved on, so the caller's own vector may change or go
// afterwards.
TweenPtr Tweens::PathLocal(SceneObject* object, std::vector<Vec2> waypoints, float duration, int resolution) {
  return ManagerOf(object).Add(MakeShelved<PathTween>(object, std::move(waypoints), duration, resolution));
}

// There is no target whose end would stop this tween, so whatever the two functions capture must
// live as long as it runs. An empty getter reads as zero, so with an end of 5 the value goes from
// 0 to 5; an empty setter is skipped.
TweenPtr Tweens::To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration) {
  return TweenManager::Current().Add(
      MakeShelved<FunctionTween<float>>(std::move(getter), std::move(setter), end, duration));
}

TweenPtr Tweens::To(std::function<Vec2()> getter, std::function<void(Vec2)> setter, Vec2 end, float duration) {
  return TweenManager::Current().Add(
      MakeShelved<FunctionTween<Vec2>>(std::move(getter), std::move(setter), end, duration));
}

// Blends all four channels, so end must also carry the alpha wanted at the end.
TweenPtr Tweens::To(std::function<Color()> getter, std::function<void(Color)> setter, Color end, float duration) {
  return TweenManager::Current().Add(
      MakeShelved<FunctionTween<Color>>(std::move(getter), std::move(setter), end, duration));
}

// The sequence joins the manager while still empty. Add does not step it, so the caller can fill
// it before the next update.
SequencePtr Tweens::NewSequence() { return TweenManager::Current().Add(MakeShelved<Sequence>()); }

int Tweens::KillTweensOf(const Tracked* target, bool complete) {
  int killed = 0;
  // Locked first: a kill callback may make a manager (and grow the list). They are held on a
  // stack that nested calls share, so that a call allocates nothing.
  thread_local std::vector<std::shared_ptr<TweenManager>> locked;
  // Cuts the shared stack back to its height on entry, also when a callback throws, which lets go
  // of this call's managers and leaves those of an outer call alone.
  struct Pop {
    size_t base;
    ~Pop() { locked.resize(base); }
  } pop{locked.size()};
  // Entries whose manager is already gone fail to lock and are passed over.
  for (auto& entry : TweenManager::Managers())
    if (auto manager = entry.second.lock()) locked.push_back(std::move(manager));
  // Fixed before any callback runs. If this call holds slots 0 and 1, a nested one starts at base
  // 2 and cuts back to 2. Slots are reached by index because a nested push may move the vector's
  // storage.
  size_t end = locked.size();
  for (size_t i = pop.base; i < end; ++i) killed += locked[i]->KillTweensOf(target, complete);
  return killed;
}

}  // namespace korvath
