/*
 * Builds the banner's object tree under the canvas and returns its PhaseDisplay, already wired to
 * the alpha group and the labels. The strip is added before the row of chips, so the chips draw
 * over it, and the group lets clicks through to what lies beneath. One pass over LABELS makes
 * chips and texts, so the texts keep the order of the labels.
 */
#include "scene/PhaseBanner.h"

#include "platform/ui/AlphaGroup.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "presentation/PhaseDisplay.h"
#include "scene/MatchPalette.h"
#include "scene/SceneBuild.h"

namespace korvath {
namespace {

constexpr Vec2 kChipSize{120, 44};
constexpr float kChipSpacing = 10;
// 5 * 120 + 4 * 10 + 30 = 670 wide, leaving 15 free at each end of the row; the 5 and the 4 must
// follow the length of LABELS.
constexpr Vec2 kStripSize{5 * kChipSize.x + 4 * kChipSpacing + 30, kChipSize.y + 16};
constexpr Vec2 kBannerPos{-100, 0};  // over the gap between the two districts

}  // namespace

PhaseDisplay* PhaseBanner::Build(SceneObject& canvas) {
  SceneObject* banner = SceneBuild::Child(canvas, "PhaseBanner", kBannerPos, kStripSize);
  auto* display = banner->AddComponent<PhaseDisplay>();
  display->group = banner->AddComponent<AlphaGroup>();
  display->group->blocksRaycasts = false;
  SceneBuild::AddImage(*banner, "Strip", {0, 0}, kStripSize, MatchPalette::TABLE_EDGE);
  SceneObject* row = SceneBuild::Child(*banner, "Phases", {0, 0}, kStripSize);
  auto* line = row->AddComponent<HorizontalLayoutGroup>();
  line->spacing = kChipSpacing;
  line->childAlignment = Alignment::MiddleCenter;
  for (const char* name : LABELS) {
    // The banner tints the chip between grey and white; the chip's own picture keeps it dark.
    Image* chip = SceneBuild::AddImage(*row, name, {0, 0}, kChipSize, Color::White(), "phaseChip");
    Text* label = SceneBuild::AddText(chip->gameObject(), "Label", {0, 0}, kChipSize, 22, Alignment::MiddleCenter);
    label->bold = true;
    label->outline.enabled = true;
    label->text = name;
    display->texts.emplace_back(label);
  }
  return display;
}

}  // namespace korvath
