/*
 * Builds pieces for menu views on top of SceneBuild: a back button, a scrolling grid and labels
 * with or without inline icons. The grid's content carries a GridContentFitter, which recomputes
 * its height as cells come and go, so a builder has only to add children to the returned content.
 */
#include "scene/ShellViewParts.h"

#include <algorithm>
#include <cmath>

#include "platform/runtime/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "presentation/IconInText.h"
#include "scene/CardTemplates.h"
#include "scene/MatchPalette.h"
#include "scene/SceneBuild.h"
#include "shell/MainMenuManager.h"

namespace korvath {
namespace {

constexpr float kBottomBarY = -292;
constexpr int kIconTextLayoutSize = 22;  // the card text's, for which the inline icons are made

}  // namespace

// Counts the active children, works out how many columns fit the width, and sets the height to the
// rows that result. Hidden cells take no room, and with no active cell the height is 0. Padding of
// the grid is not counted.
void GridContentFitter::LateUpdate() {
  GridLayoutGroup* grid = GetComponent<GridLayoutGroup>();
  if (!grid) return;
  int count = 0;
  for (int i = 0; i < gameObject().ChildCount(); ++i)
    if (gameObject().GetChild(i)->activeSelf()) ++count;
  float width = gameObject().rect().width;
  // One spacing is added to the width because the last column has no gap after it: width 640,
  // cells 200 and spacing 20 give 660 / 220 = 3. The small extra keeps an exact fit from rounding
  // down to one column less, and the floor of 1 keeps the next division valid.
  int columns = std::max(1, static_cast<int>(std::floor((width + grid->spacing.x + 1e-3f) / (grid->cellSize.x + grid->spacing.x))));
  // Rounds up: 7 cells in 3 columns give (7 + 2) / 3 = 3 rows.
  int rows = (count + columns - 1) / columns;
  float height = rows * grid->cellSize.y + std::max(0, rows - 1) * grid->spacing.y;
  // Resizes only on a change, so a settled grid is left alone.
  if (gameObject().rect().height != height) gameObject().SetSize({width, height});
}

Button* ShellViewParts::AddBackButton(SceneObject& view, MainMenuManager& menu) {
  Ref<MainMenuManager> target(&menu);
  return SceneBuild::AddButton(view, "Back", {-540, kBottomBarY}, {170, 54}, MatchPalette::BUTTON, "Back", 24,
                               MatchPalette::INK, [target] {
                                 if (target) target->MainMenu();
                               });
}

SceneObject* ShellViewParts::AddScrollGrid(SceneObject& parent, const std::string& name, Vec2 position, Vec2 size,
                                           Vec2 cellSize, Vec2 spacing, ScrollRect** scroll) {
  SceneObject* view = SceneBuild::Child(parent, name, position, size);
  Image* back = view->AddComponent<Image>();
  back->color = Color(0, 0, 0, 0.18f);
  back->raycastTarget = true;  // the wheel and drags anywhere in the view
  auto* scrollRect = view->AddComponent<ScrollRect>();
  scrollRect->horizontal = false;
  SceneObject* content = SceneBuild::Child(*view, "Content", {0, size.y / 2}, {size.x, size.y});
  // With the pivot on the top edge and the position half the view's height up, the content starts
  // at the view's top and grows downwards when the fitter changes its height. A centred pivot
  // would push the first rows out above.
  content->pivot = {0.5f, 1};
  auto* grid = content->AddComponent<GridLayoutGroup>();
  grid->cellSize = cellSize;
  grid->spacing = spacing;
  grid->childAlignment = Alignment::UpperCenter;
  content->AddComponent<GridContentFitter>();
  scrollRect->content = content;
  if (scroll) *scroll = scrollRect;
  return content;
}

Text* ShellViewParts::AddLabel(SceneObject& parent, const std::string& name, Vec2 position, Vec2 size, int fontSize,
                               Color color, bool bold) {
  Text* text = SceneBuild::AddText(parent, name, position, size, fontSize, Alignment::MiddleCenter);
  text->color = color;
  text->bold = bold;
  text->raycastTarget = false;
  return text;
}

Text* ShellViewParts::AddIconLabel(SceneObject& parent, const std::string& name, Vec2 position, Vec2 size,
                                   int fontSize, Color color) {
  // The box is enlarged by as much as the object is shrunk, so the label still covers the size
  // asked for: at fontSize 11 the scale is 0.5, and a 200 by 30 box is laid out as 400 by 60.
  // fontSize must be above 0.
  const float scale = static_cast<float>(fontSize) / kIconTextLayoutSize;
  Text* text = AddLabel(parent, name, position, size * (1 / scale), kIconTextLayoutSize, color, false);
  text->gameObject().localScale = {scale, scale};
  auto* icons = text->gameObject().AddComponent<IconInText>();
  icons->yOffset = CardTemplates::INLINE_ICON_LIFT;
  icons->autoIncreaseLineSpacing = true;  // two lines make room for their icons
  return text;
}

}  // namespace korvath
