/*
 * Registers two builders: one for the statistics dialog and one for a single row of it. The dialog
 * holds the row template's name and a parent with a vertical layout for the rows, so both
 * templates have to be registered before a dialog fills itself. Header and rows share one width
 * and the same column centres, which is what keeps the names above their values. The builders set
 * looks and hand the texts to GameStatsDialog and GameStatRow, and leave the wording open.
 */
#include "scene/StatsDialogTemplate.h"

#include "engine/GameStatRow.h"
#include "engine/GameStatsDialog.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "scene/MatchPalette.h"
#include "scene/SceneBuild.h"

namespace korvath {
namespace {

constexpr float kPanelWidth = 600;
constexpr float kPanelHeight = 530;
constexpr float kRowWidth = 520;
constexpr float kRowHeight = 30;
// The label and the two value columns fill the row exactly: 280 + 120 + 120 = 520. Widening one
// means narrowing another.
constexpr float kLabelWidth = 280;
constexpr float kValueWidth = 120;
// The value columns' centres, from the row's centre.
constexpr float kValueX[2] = {kRowWidth / 2 - kValueWidth * 1.5f, kRowWidth / 2 - kValueWidth / 2};
// Gives -260 + 140 = -120, so the label covers -260 to 20. The value centres come to 80 and 200,
// covering 20 to 140 and 140 to 260.
constexpr float kLabelX = -kRowWidth / 2 + kLabelWidth / 2;

// Shared by the rows and the players' header, so both place their columns alike; the header passes
// a greater height to leave room for two lines.
Text* ValueText(SceneObject& row, const char* name, float x, int fontSize, float height = kRowHeight) {
  Text* text = SceneBuild::AddText(row, name, {x, 0}, {kValueWidth, height}, fontSize, Alignment::MiddleCenter);
  text->color = MatchPalette::INK;
  return text;
}

void BuildRow(SceneObject& root) {
  root.SetSize({kRowWidth, kRowHeight});
  auto* row = root.AddComponent<GameStatRow>();
  row->labelText =
      SceneBuild::AddText(root, "Label", {kLabelX, 0}, {kLabelWidth, kRowHeight}, 20, Alignment::MiddleLeft);
  row->labelText->color = MatchPalette::INK;
  row->labelText->richText = false;  // the labels' leading spaces indent them
  // The column index picks both the slot in valueTexts and the place, so value 0 stands on the
  // left, under player 0.
  for (int column = 0; column < 2; ++column)
    row->valueTexts[column] = ValueText(root, column == 0 ? "Value0" : "Value1", kValueX[column], 22);
  for (const Ref<Text>& value : row->valueTexts) value->bold = true;
}

void BuildDialog(SceneObject& root) {
  SceneBuild::Stretch(root);
  auto* dialog = root.AddComponent<GameStatsDialog>();
  dialog->rowTemplate = StatsDialogTemplate::ROW;
  Image* shade = SceneBuild::Stretched(root, "Mask")->AddComponent<Image>();
  shade->color = MatchPalette::SHADE;  // takes the clicks meant for the match below

  SceneObject* panel = SceneBuild::Child(root, "Background", {0, 0}, {kPanelWidth, kPanelHeight});
  panel->AddComponent<Image>()->color = MatchPalette::PANEL_LINE;
  // Smaller by 8 each way, which leaves 4 of the darker panel showing on every side as a border.
  SceneBuild::AddImage(*panel, "Inside", {0, 0}, {kPanelWidth - 8, kPanelHeight - 8}, MatchPalette::PANEL_LIGHT);

  // Places below are counted from the panel's upper edge at 265, or from the lower one at -265, so
  // they move with kPanelHeight.
  const float top = kPanelHeight / 2;
  dialog->titleText = SceneBuild::AddText(*panel, "Title", {0, top - 44}, {kRowWidth, 48}, 34, Alignment::MiddleCenter);
  dialog->titleText->color = MatchPalette::INK;
  dialog->titleText->bold = true;
  dialog->titleText->richText = false;  // it may carry the opponent's name

  SceneObject* header = SceneBuild::Child(*panel, "Players", {0, top - 94}, {kRowWidth, 40});
  // Pointers to the dialog's own fields, so the loop can fill player0Text and player1Text in turn.
  Ref<Text>* names[2] = {&dialog->player0Text, &dialog->player1Text};
  for (int column = 0; column < 2; ++column) {
    Text* name = ValueText(*header, column == 0 ? "Player0" : "Player1", kValueX[column], 18, 40);
    name->bold = true;
    name->richText = false;  // names come from players
    name->bestFit = true;    // a long name takes a smaller size, or two lines, within its column
    name->maxFontSize = 18;
    name->minFontSize = 11;
    *names[column] = name;
  }
  SceneBuild::AddImage(*panel, "Rule", {0, top - 116}, {kRowWidth, 2}, MatchPalette::PANEL_LINE);

  // The 165 is half the height of 330, so the list's upper edge lies 124 below the panel's, 7
  // under the rule. Rows of 30 without spacing fit 11 times.
  SceneObject* rows = SceneBuild::Child(*panel, "Rows", {0, top - 124 - 165}, {kRowWidth, 330});
  auto* column = rows->AddComponent<VerticalLayoutGroup>();
  column->childAlignment = Alignment::UpperCenter;
  dialog->rowParent = rows;

  dialog->contentText =
      SceneBuild::AddText(*panel, "Content", {0, -top + 88}, {kRowWidth, 30}, 18, Alignment::MiddleCenter);
  dialog->contentText->color = MatchPalette::INK;

  Image* buttonImage = SceneBuild::AddImage(*panel, "Button", {0, -top + 42}, {200, 52}, MatchPalette::BUTTON);
  // Needed for the press to arrive, as AddImage makes images that ignore the pointer.
  buttonImage->raycastTarget = true;
  auto* button = buttonImage->gameObject().AddComponent<Button>();
  Ref<GameStatsDialog> owner(dialog);
  button->onClick.AddListener([owner] {
    if (owner) owner->HandleBackButton();
  });
  dialog->buttonText =
      SceneBuild::AddText(buttonImage->gameObject(), "Label", {0, 0}, {200, 52}, 24, Alignment::MiddleCenter);
  dialog->buttonText->color = MatchPalette::INK;
  dialog->buttonText->bold = true;
}

}  // namespace

void StatsDialogTemplate::Register(Runtime& runtime) {
  runtime.RegisterTemplate(NAME, BuildDialog);
  runtime.RegisterTemplate(ROW, BuildRow);
}

}  // namespace korvath
