#pragma once

#include "platform/ui/LayoutGroup.h"

namespace korvath {

// Children one below the other, top to bottom.
class VerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0;
  bool fitHeight = false;  // the object's own height follows its children (plus padding)
  void ApplyLayout() override;

 protected:
  void AddSettings(std::vector<float>& inputs) const override {
    inputs.insert(inputs.end(), {spacing, fitHeight ? 1.0f : 0.0f});
  }
};

}  // namespace korvath
