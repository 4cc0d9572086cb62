#pragma once

#include "platform/ui/Color.h"

namespace korvath {

// The colours of the match screen, shared by its builders and its sprite looks.
struct MatchPalette {
  // The table and its panels.
  static constexpr Color TABLE{0.13f, 0.16f, 0.14f, 1};
  static constexpr Color TABLE_EDGE{0.09f, 0.11f, 0.1f, 1};
  static constexpr Color PANEL{0.18f, 0.16f, 0.14f, 1};
  static constexpr Color PANEL_LIGHT{0.93f, 0.9f, 0.82f, 1};
  static constexpr Color PANEL_LINE{0.55f, 0.47f, 0.33f, 1};
  // Opaque where they can be: the software renderer blends translucent rects many times slower.
  static constexpr Color CELL{0.25f, 0.29f, 0.26f, 1};       // the outline of an empty district cell
  static constexpr Color DRAW_AREA{0.1f, 0.12f, 0.105f, 1};  // behind the pools
  static constexpr Color POOL_SLOT{0.2f, 0.23f, 0.21f, 1};   // the outline of an empty pool slot
  static constexpr Color SHADE{0, 0, 0, 0.6f};
  static constexpr Color PARCHMENT{0.95f, 0.92f, 0.84f, 1};
  static constexpr Color INK{0.15f, 0.12f, 0.1f, 1};
  static constexpr Color LIGHT_TEXT{0.95f, 0.93f, 0.88f, 1};
  static constexpr Color DIM_TEXT{0.7f, 0.68f, 0.62f, 1};
  static constexpr Color ACCENT{0.95f, 0.78f, 0.3f, 1};
  static constexpr Color BUTTON{0.85f, 0.66f, 0.25f, 1};
  // What the icons stand for.
  static constexpr Color GOLD{0.88f, 0.68f, 0.12f, 1};
  static constexpr Color INCOME{0.72f, 0.58f, 0.18f, 1};
  static constexpr Color POINTS{0.27f, 0.47f, 0.85f, 1};
  static constexpr Color ATTACK{0.8f, 0.25f, 0.22f, 1};
  static constexpr Color CULTURE{0.58f, 0.32f, 0.78f, 1};
  static constexpr Color ARMOR{0.32f, 0.55f, 0.6f, 1};
  static constexpr Color SCIENCE{0.25f, 0.62f, 0.7f, 1};
  static constexpr Color HAVE{0.3f, 0.85f, 0.35f, 1};
  static constexpr Color TAX{0.95f, 0.2f, 0.2f, 1};
};

}  // namespace korvath
