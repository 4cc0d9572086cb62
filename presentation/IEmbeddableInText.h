#pragma once

namespace korvath {

class SceneObject;

// An object that can sit inside a text as an inline icon.
class IEmbeddableInText {
 public:
  virtual ~IEmbeddableInText() = default;
  virtual SceneObject* GetSceneObject() = 0;  // the object to move; none once it is gone
};

}  // namespace korvath
