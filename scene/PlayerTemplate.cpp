#include "scene/PlayerTemplate.h"

#include <string>

#include "cards/District.h"
#include "cards/Player.h"
#include "cards/ResourcePool.h"
#include "engine/DrawPool.h"
#include "metagame/RivalFace.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scene/CardTemplates.h"
#include "scene/MatchPalette.h"
#include "scene/SceneBuild.h"

namespace korvath {
namespace {

constexpr Vec2 kCardSize{CardTemplates::CARD_WIDTH, CardTemplates::CARD_HEIGHT};
constexpr Vec2 kCellSpacing{8, 8};
constexpr int kDistrictCells = 8;
constexpr float kSlotLine = 3;  // empty district cells and pool slots are outlined
constexpr Vec2 kDistrictSize{4 * kCardSize.x + 3 * kCellSpacing.x, 2 * kCardSize.y + kCellSpacing.y};
constexpr Vec2 kPortraitSize{90, 90};
constexpr Vec2 kPortraitPictureSize{80, 80};
constexpr float kStatsY = -14;  // gold and points in the summary block
constexpr float kStatsX = 44;

// The pool's cross: the middle column holds the top and bottom cards, each card's cost row sits
// just above it.
constexpr float kPoolColumn = CardTemplates::CARD_WIDTH + 10;
constexpr float kPoolRow = 95;
constexpr float kCostRowAboveCard = CardTemplates::CARD_HEIGHT / 2 + 18;
constexpr float kCostIcon = 30;

GridLayoutGroup* AddSlot(SceneObject& pool, const char* name, Vec2 position, Ref<SceneObject>& slot) {
  // A slot's only child is its card, so its outline is a sibling drawn behind it.
  SceneBuild::AddOutline(pool, std::string(name) + "Outline", position, kCardSize, MatchPalette::POOL_SLOT, kSlotLine);
  slot = SceneBuild::Child(pool, name, position, kCardSize);
  SceneObject* costs =
      SceneBuild::Child(pool, std::string(name) + "Costs", {position.x, position.y + kCostRowAboveCard},
                        {CardTemplates::CARD_WIDTH, kCostIcon});
  auto* grid = costs->AddComponent<GridLayoutGroup>();
  grid->cellSize = {kCostIcon, kCostIcon};
  grid->spacing = {2, 0};
  grid->childAlignment = Alignment::MiddleCenter;
  return grid;
}

DrawPool* BuildDrawPool(SceneObject& root, Player& player) {
  SceneObject* object = SceneBuild::Child(root, "DrawPool", PlayerTemplate::DRAW_POOL_POS,
                                          {3 * kCardSize.x + 20, PlayerTemplate::SIZE.y});
  object->localScale = {PlayerTemplate::DRAW_POOL_SCALE, PlayerTemplate::DRAW_POOL_SCALE};
  auto* pool = object->AddComponent<DrawPool>();
  pool->originalPlayer = &player;
  pool->currentPlayer = &player;
  pool->topCosts = AddSlot(*object, "Top", {0, kPoolRow}, pool->topCardTransform);
  pool->rightCosts = AddSlot(*object, "Right", {kPoolColumn, 0}, pool->rightCardTransform);
  pool->bottomCosts = AddSlot(*object, "Bottom", {0, -kPoolRow}, pool->bottomCardTransform);
  pool->leftCosts = AddSlot(*object, "Left", {-kPoolColumn, 0}, pool->leftCardTransform);
  return pool;
}

Text* Caption(SceneObject& parent, const char* name, Vec2 position, const char* caption, float width = 80,
              Alignment alignment = Alignment::MiddleCenter) {
  Text* text = SceneBuild::AddText(parent, name, position, {width, 16}, 12, alignment);
  text->text = caption;
  text->color = MatchPalette::DIM_TEXT;
  return text;
}

// Name, gold and points; Init places the block at the column's origin.
void BuildSummary(SceneObject& root, Player& player) {
  SceneObject* column =
      SceneBuild::Child(root, "SummaryColumn", PlayerTemplate::SUMMARY_POS, {PlayerTemplate::COLUMN_WIDTH, 90});
  SceneObject* summary = SceneBuild::Child(*column, "Summary", {0, 0}, {PlayerTemplate::COLUMN_WIDTH, 90});
  player.playerSummary = summary;
  Text* name =
      SceneBuild::AddText(*summary, "Name", {0, 32}, {PlayerTemplate::COLUMN_WIDTH, 30}, 22, Alignment::MiddleCenter);
  name->color = MatchPalette::LIGHT_TEXT;
  name->bold = true;
  name->bestFit = true;
  name->minFontSize = 12;
  name->maxFontSize = 22;
  name->outline.enabled = true;
  name->richText = false;  // names come from other players: shown as typed
  player.playerNameText = name;
  player.goldParent = SceneBuild::Child(*summary, "Gold", {-kStatsX, kStatsY}, {40, 40});
  player.vpParent = SceneBuild::Child(*summary, "VP", {kStatsX, kStatsY}, {40, 40});
  Caption(*summary, "GoldCaption", {-kStatsX, kStatsY - 30}, "Gold");
  Caption(*summary, "PointsCaption", {kStatsX, kStatsY - 30}, "Points");
}

void BuildPortrait(SceneObject& root, Player& player) {
  player.rivalFaceImage =
      SceneBuild::AddImage(root, "Portrait", PlayerTemplate::PORTRAIT_POS, kPortraitPictureSize, Color::White());
  player.rivalFaceImage->raycastTarget = true;  // its tooltip names the rival; the local one opens the emotes
  player.rivalFaceImage->gameObject().AddComponent<RivalFace>();
  player.rivalFaceBGImage = SceneBuild::AddImage(root, "PortraitFrame", PlayerTemplate::PORTRAIT_POS, kPortraitSize,
                                                 Color::White(), "rivalCardBorderRare");
  player.rivalFaceLargeParent = SceneBuild::Child(root, "LargePortrait", {PlayerTemplate::COLUMN_X, -12}, {110, 150});
  player.rivalCardTemplate = CardTemplates::RIVAL_CARD;
}

District* BuildDistrict(SceneObject& root, Player& player) {
  // The district's children are its cards, so its empty cells are drawn by a sibling behind it.
  SceneObject* cells = SceneBuild::Child(root, "DistrictCells", PlayerTemplate::DISTRICT_POS, kDistrictSize);
  SceneObject* districtObject = SceneBuild::Child(root, "District", PlayerTemplate::DISTRICT_POS, kDistrictSize);
  auto* district = districtObject->AddComponent<District>();
  district->normalPos = PlayerTemplate::DISTRICT_POS;
  // The ring of eight is three cards tall; centred on the build layout's place.
  Vec2 ringCentre{1.5f * kCardSize.x + kCellSpacing.x, -1.5f * kCardSize.y - kCellSpacing.y};
  district->combatPos = PlayerTemplate::DISTRICT_POS - ringCentre;
  district->combatCards = SceneBuild::Child(root, "CombatCards", {0, 0}, PlayerTemplate::SIZE);
  district->cellSize = kCardSize;
  district->cellSpacing = kCellSpacing;
  district->player = &player;
  for (int slot = 0; slot < kDistrictCells; ++slot)
    SceneBuild::AddOutline(*cells, "Cell" + std::to_string(slot), district->GetPosForSlot(slot), kCardSize,
                           MatchPalette::CELL, kSlotLine);
  return district;
}

void BuildPlayer(SceneObject& root) {
  root.SetSize(PlayerTemplate::SIZE);
  auto* player = root.AddComponent<Player>();

  // The marker of the side that has to act: a bar along the column's outer edge.
  Image* pointer = SceneBuild::AddImage(root, "TurnMarker", {-PlayerTemplate::SIZE.x / 2 + 5, 0},
                                        {6, PlayerTemplate::SIZE.y - 24}, MatchPalette::ACCENT);
  player->cursor = &pointer->gameObject();
  BuildSummary(root, *player);
  BuildPortrait(root, *player);

  SceneObject* emote = SceneBuild::Child(root, "EmoteButton", {PlayerTemplate::COLUMN_X + 76, 150}, {26, 26});
  SceneBuild::AddButton(*emote, "Button", {0, 0}, {26, 26}, MatchPalette::BUTTON, "\u2026", 16, MatchPalette::INK);
  player->emoteButton = emote;

  player->resourcePool =
      SceneBuild::Child(root, "Resources", PlayerTemplate::RESOURCES_POS, {PlayerTemplate::COLUMN_WIDTH, 90})
          ->AddComponent<ResourcePool>();
  // The income sits at the row's right end, the resources join it leftwards.
  Caption(root, "ResourcesCaption", {PlayerTemplate::COLUMN_X - 8, PlayerTemplate::RESOURCES_POS.y - 40},
          "Income and resources", PlayerTemplate::COLUMN_WIDTH, Alignment::MiddleRight);
  player->district = BuildDistrict(root, *player);
  player->damagePos = SceneBuild::Child(root, "Damage", PlayerTemplate::DAMAGE_POS, {200, 120});

  DrawPool* pool = BuildDrawPool(root, *player);
  player->originalDrawPool = pool;
  player->currentDrawPool = pool;

  player->offscreenCards = SceneBuild::Child(root, "Offscreen", PlayerTemplate::OFFSCREEN_POS, kCardSize);
}

}  // namespace

void PlayerTemplate::Register(Runtime& runtime) { runtime.RegisterTemplate(NAME, BuildPlayer); }

}  // namespace korvath
