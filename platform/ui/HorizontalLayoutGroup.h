#pragma once

#include "platform/ui/LayoutGroup.h"

namespace korvath {

// Children side by side, left to right.
class HorizontalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0;
  void ApplyLayout() override { LayoutLine(0, spacing); }

 protected:
  void AddSettings(std::vector<float>& inputs) const override { inputs.push_back(spacing); }
};

}  // namespace korvath
