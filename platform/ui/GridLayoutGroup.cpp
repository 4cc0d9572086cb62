/*
 * Sizes and places children in a grid, aligning the whole block within the content area.
 */
#include "platform/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "platform/runtime/SceneObject.h"

namespace korvath {

void GridLayoutGroup::ApplyLayout() {
  const auto& kids = LayoutChildren();
  if (kids.empty()) return;
  Rect own = gameObject().rect();
  Rect area = ContentRect(own);
  int count = static_cast<int>(kids.size());
  int columns = 1;
  if (cellSize.x + spacing.x > 0)
    columns = static_cast<int>(std::floor((area.width + spacing.x + 1e-3f) / (cellSize.x + spacing.x)));
  columns = std::clamp(columns, 1, count);
  // Rounds up: 10 children in 4 columns need 3 rows.
  int rows = (count + columns - 1) / columns;
  float width = static_cast<float>(columns) * cellSize.x + static_cast<float>(columns - 1) * spacing.x;
  float height = static_cast<float>(rows) * cellSize.y + static_cast<float>(rows - 1) * spacing.y;
  float left = area.x + (area.width - width) * AlignmentX(childAlignment);
  float top = area.y + area.height - (area.height - height) * (1 - AlignmentY(childAlignment));
  for (int i = 0; i < count; ++i) {
    SceneObject& k = *kids[static_cast<size_t>(i)];
    k.SetSizeWithin({own.width, own.height}, cellSize);
    float x = left + static_cast<float>(i % columns) * (cellSize.x + spacing.x);
    // y points up, so rows step down from top, and y is the cell's lower edge.
    float y = top - static_cast<float>(i / columns) * (cellSize.y + spacing.y) - cellSize.y;
    Place(k, own, {x, y});
  }
}

}  // namespace korvath
