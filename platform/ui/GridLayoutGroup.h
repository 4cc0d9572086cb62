#pragma once

#include "platform/ui/LayoutGroup.h"

namespace korvath {

// Children in rows of cells, left to right and top to bottom; as many columns as fit the width
// (at least one). Every child is given the cell size.
class GridLayoutGroup : public LayoutGroup {
 public:
  Vec2 cellSize{100, 100};
  Vec2 spacing;
  void ApplyLayout() override;

 protected:
  void AddSettings(std::vector<float>& inputs) const override {
    inputs.insert(inputs.end(), {cellSize.x, cellSize.y, spacing.x, spacing.y});
  }
};

}  // namespace korvath
