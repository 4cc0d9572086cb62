#pragma once

#include "platform/runtime/Component.h"

namespace korvath {

// A placeholder some scene objects carry: it does nothing.
class SetRenderLayer : public Component {
 public:
  void Start() override {}
};

}  // namespace korvath
