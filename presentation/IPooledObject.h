#pragma once

namespace korvath {

class Component;
class SceneObject;

// An object that an object pool hands out and takes back.
class IPooledObject {
 public:
  virtual ~IPooledObject() = default;
  virtual void OnGetFromPool() = 0;    // handed out again (not when freshly made)
  virtual void OnReleaseToPool() = 0;  // parked: the object clears its own state
  virtual void Release() = 0;          // gives itself back to the pool of its kind
  virtual SceneObject* GetSceneObject() = 0;  // none once the object no longer exists
  virtual Component& pooledComponent() = 0;   // the component itself, which the pool tracks
};

}  // namespace korvath
