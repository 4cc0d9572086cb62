/*
 * Routes gets, fills and releases by kind to the pools that Start builds from the scene's template
 * names. Start must have run first: until then a get or a fill throws FatalError. Once the
 * application is quitting, releases are dropped.
 */
#include "presentation/ObjectPoolManager.h"

#include "platform/runtime/Log.h"
#include "platform/runtime/Runtime.h"

namespace korvath {

ObjectPoolManager::~ObjectPoolManager() {
  if (instance == this) instance = nullptr;
}

void ObjectPoolManager::Start() {
  instance = this;
  // emplace leaves an existing key alone, so without this a second Start would keep the old pools
  // and their templates.
  pools.clear();
  // TODO(cards view): the card pool uses cardPrintTemplate while CardsView::PRINT_MODE is set.
  pools.emplace(PoolType::CARD, ObjectPool(runtime(), PoolType::CARD, cardTemplate));
  pools.emplace(PoolType::STAT, ObjectPool(runtime(), PoolType::STAT, statTemplate));
  pools.emplace(PoolType::FLOATING_TEXT, ObjectPool(runtime(), PoolType::FLOATING_TEXT, floatingTextTemplate));
}

void ObjectPoolManager::OnApplicationQuit() {
  Log::Debug("ObjectPoolManager: application quitting, releases are ignored from now on");
  applicationQuitting = true;
}

ObjectPool& ObjectPoolManager::Pool(PoolType type) {
  auto it = pools.find(type);
  if (it == pools.end()) throw FatalError("ObjectPoolManager has no pool of kind " + std::to_string(static_cast<int>(type)));
  return it->second;
}

IPooledObject* ObjectPoolManager::GetObject(PoolType type) { return Pool(type).GetObject(); }

void ObjectPoolManager::Fill(PoolType type, int count) { Pool(type).Fill(count); }

void ObjectPoolManager::ReleaseObject(PoolType type, IPooledObject* obj) {
  // Tested before the pool is looked up, so a late release touches no object and can't throw.
  if (applicationQuitting) return;
  Pool(type).ReleaseObject(obj);
}

}  // namespace korvath
