/*
 * Registers the builders of the small pieces that mark and explain things on the match screen, and
 * builds the list that tooltip boxes stack in. A builder receives a bare root, adds the component
 * that runs the piece and, where that component needs an image or a text, links it through a
 * field. The pieces are kept out of raycasting, because they lie over things that must go on
 * receiving the pointer.
 */
#include "scene/HighlightTemplates.h"

#include "platform/runtime/Runtime.h"
#include "platform/ui/AlphaGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/ParticleEffect.h"
#include "platform/ui/Text.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "presentation/Cursor.h"
#include "presentation/FloatAnimate.h"
#include "presentation/FocusArrow.h"
#include "presentation/FocusRing.h"
#include "presentation/IconInText.h"
#include "presentation/Tooltip.h"
#include "scene/MatchPalette.h"
#include "scene/SceneBuild.h"

namespace korvath {
namespace {

constexpr Vec2 kTooltipSize{260, 56};

void BuildFocusRing(SceneObject& root) {
  auto* ring = root.AddComponent<FocusRing>();
  ring->image = root.AddComponent<Image>();
  ring->image->raycastTarget = false;
  ring->secondarySprite = "focusRing";
  ring->thinSprite = "focusRingThin";
}

void BuildFocusArrow(SceneObject& root) {
  root.SetSize({40, 40});
  auto* arrow = root.AddComponent<FocusArrow>();
  arrow->bounces = true;
  arrow->image = root.AddComponent<Image>();
  arrow->image->color = MatchPalette::ACCENT;
  arrow->image->raycastTarget = false;
  // Turned by 45 degrees, the 40 by 40 square stands on a corner and spans about 57 across.
  root.rotation = 45;
}

void BuildTooltip(SceneObject& root) {
  root.SetSize(kTooltipSize);
  auto* tooltip = root.AddComponent<Tooltip>();
  tooltip->bgImage = root.AddComponent<Image>();
  tooltip->bgImage->color = MatchPalette::PANEL_LIGHT;  // stands out from the dark table
  tooltip->bgImage->raycastTarget = false;
  // The text box is 244 by 48, which leaves a margin of 8 at the sides and 4 above and below.
  Text* text =
      SceneBuild::AddText(root, "Text", {0, 0}, {kTooltipSize.x - 16, kTooltipSize.y - 8}, 16, Alignment::MiddleCenter);
  text->color = MatchPalette::INK;
  text->bestFit = true;
  text->minFontSize = 12;
  text->maxFontSize = 16;
  text->gameObject().AddComponent<IconInText>()->yOffset = 10;  // onto the middle of the line
  tooltip->text = text;
}

void BuildTrail(SceneObject& root) {
  auto* trail = root.AddComponent<ParticleEffect>();
  trail->color = MatchPalette::ACCENT.WithAlpha(0.8f);
  // With the lifetime below, about 12 sparkles live at once (40 * 0.3), and one drifts about 9
  // units (30 * 0.3).
  trail->emissionRate = 40;
  trail->lifetime = 0.3f;
  trail->duration = 1;
  trail->speed = 30;
  trail->size = 5;
  trail->raycastTarget = false;
}

// A gold ring that turns while it waits.
void BuildSpinner(SceneObject& root) {
  root.SetSize({48, 48});
  Image* ring = root.AddComponent<Image>();
  ring->sprite = "spinner";
  ring->raycastTarget = false;
  root.AddComponent<Cursor>();
}

}  // namespace

void HighlightTemplates::Register(Runtime& runtime) {
  runtime.RegisterTemplate(SPINNER, BuildSpinner);
  runtime.RegisterTemplate(FOCUS_RING, BuildFocusRing);
  runtime.RegisterTemplate(FOCUS_ARROW, BuildFocusArrow);
  runtime.RegisterTemplate(TOOLTIP, BuildTooltip);
  runtime.RegisterTemplate(TRAIL, BuildTrail);
}

SceneObject* HighlightTemplates::BuildTooltipList(SceneObject& layer, const char* name) {
  SceneObject* list = SceneBuild::Child(layer, name, {0, 340}, {400, 0});
  // The pivot on the top edge holds that edge at y 340, so the list, created with no height,
  // extends downwards as boxes are added.
  list->pivot = {0.5f, 1};
  list->AddComponent<VerticalLayoutGroup>()->spacing = 5;
  // Set on the group, this covers the whole list, whatever the boxes inside it contain.
  list->AddComponent<AlphaGroup>()->blocksRaycasts = false;
  auto* rise = list->AddComponent<FloatAnimate>();
  rise->amount = 8;
  rise->duration = 0.15f;
  rise->baseAlpha = 0;
  rise->alphaTo = 1;
  return list;
}

}  // namespace korvath
