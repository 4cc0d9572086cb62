#pragma once

#include "platform/ui/LayoutGroup.h"

namespace korvath {

// Children one below the other, top to bottom.
class VerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0;
  void ApplyLayout() override { LayoutLine(1, spacing); }
};

}  // namespace korvath
