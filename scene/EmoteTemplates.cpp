/*
 * Builds the emote bubble, the emote button and the panel for those buttons. Register ties the
 * first two builders to template names, while BuildPanel creates the panel at once and gives the
 * EmoticonManager the names rather than objects. Register therefore has to run before anything is
 * instantiated from them, and the rival card template has to be registered separately.
 */
#include "scene/EmoteTemplates.h"

#include "opponents/EmoteUI.h"
#include "opponents/EmoticonManager.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scene/CardTemplates.h"
#include "scene/MatchPalette.h"
#include "scene/SceneBuild.h"

namespace korvath {
namespace {

constexpr float kPortraitScale = 0.42f;  // the rival card beside the text
constexpr float kPortraitX = -EmoteTemplates::BUBBLE_SIZE.x / 2 + 30;
constexpr Vec2 kPanelPos{-300, 168};  // canvas units: right of the local side's column
constexpr Vec2 kPanelSpacing{6, 6};
constexpr int kPanelColumns = 2;
constexpr int kPanelRows = 6;  // mute, the eight phrases and a few messages of the player's own
constexpr float kPanelPadding = 8;

// Drawn above the cards, which lift themselves onto sorting layers of their own.
void LiftAboveCards(SceneObject& object, int order) {
  // A canvas of its own lets the object leave its parent's sorting. The order ranks objects within
  // the layer, so the panel at 4 covers a bubble at 3.
  auto* sorting = object.AddComponent<Canvas>();
  sorting->overrideSorting = true;
  sorting->sortingLayerName = "Highest";
  sorting->sortingOrder = order;
}

void BuildBubble(SceneObject& root) {
  root.SetSize(EmoteTemplates::BUBBLE_SIZE);
  LiftAboveCards(root, 3);
  auto* ui = root.AddComponent<EmoteUI>();
  SceneBuild::AddImage(root, "Rim", {0, 0}, EmoteTemplates::BUBBLE_SIZE, MatchPalette::PANEL_LINE);
  // Four units smaller than the rim and added after it, so a border of 2 stays visible on each
  // side.
  SceneBuild::AddImage(root, "Back", {0, 0}, EmoteTemplates::BUBBLE_SIZE - Vec2{4, 4}, MatchPalette::PARCHMENT);
  // The tail points left, to the sender's column.
  SceneBuild::AddImage(root, "Tail", {-EmoteTemplates::BUBBLE_SIZE.x / 2 - 5, 0}, {12, 12}, MatchPalette::PANEL_LINE);
  SceneObject* portrait = SceneBuild::Child(root, "Rival", {kPortraitX, 0}, {46, 63});
  portrait->localScale = {kPortraitScale, kPortraitScale};
  ui->rivalCardParent = portrait;
  ui->rivalCardTemplate = CardTemplates::RIVAL_CARD;
  const float textLeft = kPortraitX + 30;
  // The text runs from 60 right of the bubble's left edge to 8 short of its right edge. A bubble
  // 200 wide would give textLeft -40, width 132 and a centre at 26, ending at 92.
  const float textWidth = EmoteTemplates::BUBBLE_SIZE.x / 2 - textLeft - 8;
  Text* text = SceneBuild::AddText(root, "Text", {textLeft + textWidth / 2, 0}, {textWidth, 64}, 20,
                                   Alignment::MiddleLeft);
  text->color = MatchPalette::INK;
  text->bold = true;
  text->bestFit = true;
  text->minFontSize = 10;
  text->maxFontSize = 20;
  text->richText = false;  // players' own messages show as typed
  ui->text = text;
}

void BuildButton(SceneObject& root) {
  root.SetSize(EmoteTemplates::BUTTON_SIZE);
  Text* label = SceneBuild::ButtonLabel(*SceneBuild::AddButton(root, "Button", {0, 0}, EmoteTemplates::BUTTON_SIZE,
                                                               MatchPalette::PANEL_LIGHT, "", 16, MatchPalette::INK));
  // The label starts empty; longer text shrinks from 16 down to 9 to fit the fixed button size.
  label->bestFit = true;
  label->minFontSize = 9;
  label->maxFontSize = 16;
  label->richText = false;
}

}  // namespace

void EmoteTemplates::Register(Runtime& runtime) {
  runtime.RegisterTemplate(BUBBLE, BuildBubble);
  runtime.RegisterTemplate(BUTTON, BuildButton);
}

SceneObject* EmoteTemplates::BuildPanel(SceneObject& canvas, EmoticonManager& emotes) {
  // Must agree with the grid settings below: the width is two buttons plus 6 + 16, the height six
  // buttons plus 30 + 16. That makes 12 cells, so mute and eight phrases leave three, and the size
  // does not grow for more.
  const Vec2 size{kPanelColumns * BUTTON_SIZE.x + (kPanelColumns - 1) * kPanelSpacing.x + 2 * kPanelPadding,
                  kPanelRows * BUTTON_SIZE.y + (kPanelRows - 1) * kPanelSpacing.y + 2 * kPanelPadding};
  Image* back = SceneBuild::AddImage(canvas, "EmotePanel", kPanelPos, size, MatchPalette::PANEL);
  back->raycastTarget = true;  // a press between the buttons does not reach the table
  SceneObject& panel = back->gameObject();
  LiftAboveCards(panel, 4);
  auto* grid = panel.AddComponent<GridLayoutGroup>();
  grid->cellSize = BUTTON_SIZE;
  grid->spacing = kPanelSpacing;
  grid->padding = {kPanelPadding, kPanelPadding, kPanelPadding, kPanelPadding};
  panel.SetActive(false);
  emotes.emotePanel = &panel;
  emotes.emoteTemplate = BUBBLE;
  emotes.emoteButtonTemplate = BUTTON;
  emotes.rivalCardTemplate = CardTemplates::RIVAL_CARD;
  return &panel;
}

}  // namespace korvath
