/*
 * Lays out the conquest panel on the canvas and hands its parts to a ConquestChests component.
 * Build makes the panel, fills the chest row through BuildChest, and stores that row, the two
 * attacker rows and the VS marker in the component before returning it. The panel comes back
 * inactive, so it has to be activated before it shows.
 */
#include "scene/ConquestPanel.h"

#include <string>

#include "platform/ui/AlphaGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/ParticleEffect.h"
#include "platform/ui/Text.h"
#include "presentation/ConquestChest.h"
#include "presentation/ConquestChests.h"
#include "scene/MatchPalette.h"
#include "scene/PlayerTemplate.h"
#include "scene/SceneBuild.h"

namespace korvath {
namespace {

constexpr Vec2 kPanelSize{300, 330};
constexpr Vec2 kPanelPos{PlayerTemplate::DRAW_POOL_POS.x, 40};
constexpr Vec2 kChestSize{70, 60};
constexpr float kChestSpacing = 95;
// In the panel, from its centre.
constexpr float kChestsY = 85;
// The chest names end at 85 - 42 - 11 = 32 and this row, 40 high, reaches up to 30, so moving
// either by more than 2 towards the other makes them overlap.
constexpr float kAttackersY = 10;  // the top row; the bottom row mirrors it around the VS marker
constexpr float kVsY = -35;
constexpr Vec2 kRowSize{240, 40};

void BuildChest(SceneObject& parent, int index) {
  // Centres the row for exactly three chests: indices 0, 1 and 2 land at -95, 0 and 95. Another
  // CHESTS value needs another offset.
  float x = (static_cast<float>(index) - 1) * kChestSpacing;
  Image* image =
      SceneBuild::AddImage(parent, "Chest" + std::to_string(index), {x, 0}, kChestSize, Color::White(), "chest");
  SceneObject& object = image->gameObject();
  auto* chest = object.AddComponent<ConquestChest>();
  Text* name = SceneBuild::AddText(object, "Name", {0, -kChestSize.y / 2 - 12}, {kChestSpacing, 22}, 15,
                                   Alignment::MiddleCenter);
  name->color = MatchPalette::LIGHT_TEXT;
  name->outline.enabled = true;
  auto* burst = SceneBuild::Child(object, "Burst", {0, 0}, kChestSize)->AddComponent<ParticleEffect>();
  burst->color = MatchPalette::ACCENT;
  burst->burstCount = 30;
  // With no steady emission, the 30 particles of a burst are all that appears.
  burst->emissionRate = 0;
  burst->speed = 150;
  burst->lifetime = 0.5f;
  burst->duration = 0.5f;
  burst->raycastTarget = false;
  chest->particle = burst;
}

}  // namespace

ConquestChests* ConquestPanel::Build(SceneObject& canvas) {
  SceneObject* panel = SceneBuild::Child(canvas, "ConquestChests", kPanelPos, kPanelSize);
  auto* chests = panel->AddComponent<ConquestChests>();
  // Keeps the whole panel from catching presses meant for what lies behind it.
  panel->AddComponent<AlphaGroup>()->blocksRaycasts = false;
  SceneBuild::AddImage(*panel, "Backdrop", {0, 0}, kPanelSize, MatchPalette::TABLE_EDGE);
  Text* title =
      SceneBuild::AddText(*panel, "Title", {0, kPanelSize.y / 2 - 20}, {kPanelSize.x, 28}, 20, Alignment::MiddleCenter);
  title->text = "Conquest";
  title->bold = true;
  title->color = MatchPalette::ACCENT;

  SceneObject* row = SceneBuild::Child(*panel, "Chests", {0, kChestsY}, {kPanelSize.x, kChestSize.y});
  for (int i = 0; i < CHESTS; ++i) BuildChest(*row, i);
  chests->chestsParent = row;

  chests->player0Attackers = SceneBuild::Child(*panel, "TopAttackers", {0, kAttackersY}, kRowSize);
  // Reflects 10 around -35, giving 2 * -35 - 10 = -80, so both rows sit 45 from the marker.
  chests->player1Attackers = SceneBuild::Child(*panel, "BottomAttackers", {0, 2 * kVsY - kAttackersY}, kRowSize);
  Image* vs = SceneBuild::AddImage(*panel, "VS", {ConquestChests::VS_START_X, kVsY}, {44, 30}, MatchPalette::ACCENT);
  Text* vsText = SceneBuild::AddText(vs->gameObject(), "Text", {0, 0}, {44, 30}, 18, Alignment::MiddleCenter);
  vsText->text = "VS";
  vsText->bold = true;
  vsText->color = MatchPalette::INK;
  chests->vsObject = &vs->gameObject();
  panel->SetActive(false);
  return chests;
}

}  // namespace korvath
