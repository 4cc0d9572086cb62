#pragma once

#include <map>
#include <string>

#include "engine/MatchContext.h"
#include "platform/runtime/Component.h"
#include "presentation/ObjectPool.h"

namespace korvath {

// The scene's object pools: cards, stat widgets and floating texts are handed out and taken
// back instead of being made and destroyed.
class ObjectPoolManager : public Component {
 public:
  static constexpr InContext<&MatchContext::objectPoolManager> instance{};

  // Template names, set on the scene.
  std::string cardTemplate;
  std::string cardPrintTemplate;
  std::string statTemplate;
  std::string floatingTextTemplate;
  std::map<PoolType, ObjectPool> pools;
  bool applicationQuitting = false;

  ~ObjectPoolManager() override;
  void Start() override;
  void OnApplicationQuit() override;

  IPooledObject* GetObject(PoolType type);
  void Fill(PoolType type, int count);
  void ReleaseObject(PoolType type, IPooledObject* obj);

 private:
  ObjectPool& Pool(PoolType type);
};

}  // namespace korvath
