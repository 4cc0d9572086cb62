#include "scene/PlayerTemplate.h"

#include <string>

#include "cards/District.h"
#include "cards/Player.h"
#include "cards/ResourcePool.h"
#include "engine/DrawPool.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scene/CardTemplates.h"
#include "scene/SceneBuild.h"

namespace korvath {
namespace {

constexpr Vec2 kCardSize{CardTemplates::CARD_WIDTH, CardTemplates::CARD_HEIGHT};
constexpr Color kPortraitFrame{0.55f, 0.45f, 0.3f, 1};
constexpr Color kPortrait{0.35f, 0.3f, 0.28f, 1};
constexpr Color kPointer{1, 0.85f, 0.3f, 1};
constexpr Color kSlot{1, 1, 1, 0.08f};
constexpr int kDistrictCells = 8;

// The cost icons of a pool card sit in a row just above it.
constexpr float kCostRowAboveCard = CardTemplates::CARD_HEIGHT / 2 + 18;

GridLayoutGroup* AddSlot(SceneObject& pool, const char* name, Vec2 position, Ref<SceneObject>& slot) {
  slot = &SceneBuild::AddImage(pool, name, position, kCardSize, kSlot)->gameObject();
  SceneObject* costs = SceneBuild::Child(pool, std::string(name) + "Costs", {position.x, position.y + kCostRowAboveCard},
                                         {CardTemplates::CARD_WIDTH, 30});
  auto* grid = costs->AddComponent<GridLayoutGroup>();
  grid->cellSize = {30, 30};
  grid->spacing = {2, 0};
  grid->childAlignment = Alignment::MiddleCenter;
  return grid;
}

DrawPool* BuildDrawPool(SceneObject& root, Player& player) {
  SceneObject* object = SceneBuild::Child(root, "DrawPool", PlayerTemplate::DRAW_POOL_POS, {360, 360});
  object->localScale = {PlayerTemplate::DRAW_POOL_SCALE, PlayerTemplate::DRAW_POOL_SCALE};
  auto* pool = object->AddComponent<DrawPool>();
  pool->originalPlayer = &player;
  pool->currentPlayer = &player;
  pool->topCosts = AddSlot(*object, "Top", {0, 95}, pool->topCardTransform);
  pool->rightCosts = AddSlot(*object, "Right", {120, 0}, pool->rightCardTransform);
  pool->bottomCosts = AddSlot(*object, "Bottom", {0, -95}, pool->bottomCardTransform);
  pool->leftCosts = AddSlot(*object, "Left", {-120, 0}, pool->leftCardTransform);
  return pool;
}

void BuildPlayer(SceneObject& root) {
  root.SetSize(PlayerTemplate::SIZE);
  auto* player = root.AddComponent<Player>();

  // Name, gold and victory points; Init places the block at the column's origin.
  SceneObject* column = SceneBuild::Child(root, "SummaryColumn", PlayerTemplate::SUMMARY_POS, {190, 80});
  SceneObject* summary = SceneBuild::Child(*column, "Summary", {0, 0}, {190, 80});
  player->playerSummary = summary;
  Text* name = SceneBuild::AddText(*summary, "Name", {0, 30}, {190, 28}, 20, Alignment::MiddleCenter);
  name->bold = true;
  name->bestFit = true;
  name->minFontSize = 12;
  name->maxFontSize = 20;
  name->outline.enabled = true;
  name->richText = false;  // names come from other players: shown as typed
  player->playerNameText = name;
  player->goldParent = SceneBuild::Child(*summary, "Gold", {-45, -12}, {40, 40});
  player->vpParent = SceneBuild::Child(*summary, "VP", {45, -12}, {40, 40});

  player->rivalFaceBGImage = SceneBuild::AddImage(root, "PortraitFrame", PlayerTemplate::PORTRAIT_POS, {100, 100},
                                                  kPortraitFrame);
  player->rivalFaceImage = SceneBuild::AddImage(root, "Portrait", PlayerTemplate::PORTRAIT_POS, {90, 90}, kPortrait);
  player->rivalFaceLargeParent = SceneBuild::Child(root, "LargePortrait", {PlayerTemplate::PORTRAIT_POS.x, 10}, {160, 220});
  player->rivalCardTemplate = CardTemplates::RIVAL_CARD;

  Image* pointer = SceneBuild::AddImage(root, "Pointer", {-622, PlayerTemplate::PORTRAIT_POS.y}, {16, 16}, kPointer);
  pointer->gameObject().rotation = 45;
  player->cursor = &pointer->gameObject();
  SceneObject* emote = SceneBuild::Child(root, "EmoteButton", {-462, 140}, {30, 30});
  SceneObject* emoteInner = SceneBuild::Child(*emote, "Button", {0, 0}, {30, 30});
  emoteInner->AddComponent<Image>()->color = Color(0.85f, 0.66f, 0.25f, 1);
  emoteInner->AddComponent<Button>();
  player->emoteButton = emote;

  player->resourcePool =
      SceneBuild::Child(root, "Resources", PlayerTemplate::RESOURCES_POS, {190, 100})->AddComponent<ResourcePool>();

  // The district's children are its cards, so its empty cells are drawn by a sibling behind it.
  SceneObject* cells = SceneBuild::Child(root, "DistrictCells", PlayerTemplate::DISTRICT_POS, {430, 290});
  SceneObject* districtObject = SceneBuild::Child(root, "District", PlayerTemplate::DISTRICT_POS, {430, 290});
  auto* district = districtObject->AddComponent<District>();
  district->normalPos = PlayerTemplate::DISTRICT_POS;
  district->combatPos = PlayerTemplate::DISTRICT_POS;
  district->cellSize = kCardSize;
  district->cellSpacing = {10, 10};
  district->player = player;
  player->district = district;
  for (int slot = 0; slot < kDistrictCells; ++slot)
    SceneBuild::AddImage(*cells, "Cell" + std::to_string(slot), district->GetPosForSlot(slot), kCardSize, kSlot);
  player->damagePos = SceneBuild::Child(root, "Damage", PlayerTemplate::DISTRICT_POS, {430, 40});

  DrawPool* pool = BuildDrawPool(root, *player);
  player->originalDrawPool = pool;
  player->currentDrawPool = pool;

  player->offscreenCards = SceneBuild::Child(root, "Offscreen", PlayerTemplate::OFFSCREEN_POS, kCardSize);
}

}  // namespace

void PlayerTemplate::Register(Runtime& runtime) { runtime.RegisterTemplate(NAME, BuildPlayer); }

}  // namespace korvath
