/*
 * Hands out parked objects from the front of a queue and takes them back at its end, making one
 * from the template when no live one is left. The scene can destroy an object while it is parked,
 * so an entry's Ref must be tested before its raw interface pointer is used.
 */
#include "presentation/ObjectPool.h"

#include <algorithm>

#include "platform/runtime/Runtime.h"

namespace korvath {

ObjectPool::ObjectPool(Runtime& runtime, PoolType type, std::string templateName)
    : runtime_(&runtime), type_(type), template_(std::move(templateName)) {}

IPooledObject* ObjectPool::Instantiate() {
  SceneObject* object = runtime_->Instantiate(template_, nullptr);
  auto* pooled = object->GetComponent<IPooledObject>();
  if (!pooled) throw FatalError("template " + template_ + " has no pooled object at its root");
  ++created_;
  return pooled;
}

void ObjectPool::DropDestroyed() {
  std::erase_if(pool_, [](const Parked& p) { return !p.component; });
}

IPooledObject* ObjectPool::GetObject() {
  // Only the oldest live object matters here; destroyed ones ahead of it are dropped on the way.
  while (!pool_.empty() && !pool_.front().component) pool_.pop_front();
  if (pool_.empty()) return Instantiate();
  IPooledObject* object = pool_.front().object;
  pool_.pop_front();
  // The object is switched on before its callback runs. One made just now has returned above: it
  // gets no OnGetFromPool and doesn't count as reused.
  object->GetSceneObject()->SetActive(true);
  object->OnGetFromPool();
  ++reused_;
  return object;
}

void ObjectPool::Fill(int count) {
  // Destroyed entries would count towards the size: with three parked, one of them destroyed,
  // Fill(5) has to make three, not two.
  DropDestroyed();
  while (static_cast<int>(pool_.size()) < count) {
    IPooledObject* object = Instantiate();
    pool_.push_back({&object->pooledComponent(), object});
  }
}

void ObjectPool::ReleaseObject(IPooledObject* obj) {
  SceneObject* object = obj->GetSceneObject();
  if (!object) return;
  pool_.push_back({&obj->pooledComponent(), obj});
  object->SetActive(false);
  // Clears the last user's placement, so the next one starts from centred anchors, zero position
  // and scale 1.
  object->SetParent(nullptr, false);
  object->anchorMin = {0.5f, 0.5f};
  object->anchorMax = {0.5f, 0.5f};
  object->SetLocalPosition({0, 0});
  object->localScale = {1, 1};
  obj->OnReleaseToPool();
}

int ObjectPool::inPool() const {
  // Counts live entries only, as destroyed ones stay queued until a get or fill drops them.
  return static_cast<int>(std::count_if(pool_.begin(), pool_.end(), [](const Parked& p) { return bool(p.component); }));
}

}  // namespace korvath
