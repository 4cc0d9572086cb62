#pragma once

#include "platform/ui/LayoutGroup.h"

namespace korvath {

// Children one below the other, top to bottom.
class VerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0;
  bool fitHeight = false;  // the object's own height follows its children (plus padding)
  void ApplyLayout() override;
};

}  // namespace korvath
