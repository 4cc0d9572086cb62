#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "platform/runtime/Ref.h"
#include "presentation/IPooledObject.h"
#include "presentation/PoolType.h"

namespace korvath {

class Component;
class Runtime;

// Parked objects of one kind, oldest first; an empty pool makes a new one from its template.
class ObjectPool {
 public:
  ObjectPool(Runtime& runtime, PoolType type, std::string templateName);

  IPooledObject* GetObject();
  void Fill(int count);
  void ReleaseObject(IPooledObject* obj);

  int inPool() const;
  PoolType type() const { return type_; }
  const std::string& templateName() const { return template_; }
  int32_t created() const { return created_; }
  int32_t reused() const { return reused_; }

 private:
  struct Parked {
    Ref<Component> component;  // reads as none once the scene destroyed the object
    IPooledObject* object;
  };
  IPooledObject* Instantiate();
  void DropDestroyed();

  Runtime* runtime_;
  std::deque<Parked> pool_;
  PoolType type_;
  std::string template_;
  int32_t created_ = 0;
  int32_t reused_ = 0;
};

}  // namespace korvath
