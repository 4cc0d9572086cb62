/*
 * Builds the object trees of the two dialog templates and fills in the references that Dialog
 * works through. Register hands both builder functions to the runtime under their names. Each
 * builder starts with BuildFrame, which makes the shade, panel, header and content text, then adds
 * its own parts below them and wires the buttons to Dialog's handlers. The panel stacks its
 * children in a column, so the order in which they are created is their order on screen. Texts are
 * left blank here for whoever shows the dialog.
 */
#include "presentation/DialogTemplates.h"

#include <string>

#include "platform/runtime/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "presentation/Dialog.h"
#include "presentation/IconInText.h"

namespace korvath {
namespace {

constexpr float kPanelWidth = 560;
// Only a starting height, as the panel's layout fits it to the parts shown.
constexpr float kPanelHeight = 420;
// The panel's width less the column's padding of 20 on both sides: 560 - 40 = 520.
constexpr float kInnerWidth = 520;
constexpr Color kShade{0, 0, 0, 0.6f};
constexpr Color kPanel{0.16f, 0.14f, 0.12f, 1};
constexpr Color kButton{0.85f, 0.66f, 0.25f, 1};
constexpr Color kField{1, 1, 1, 0.9f};
constexpr Color kHint{0.45f, 0.45f, 0.45f, 1};

// Anchors at opposite corners with no size difference make the object follow its parent's size.
void Stretch(SceneObject& object) {
  object.anchorMin = {0, 0};
  object.anchorMax = {1, 1};
  object.sizeDelta = {0, 0};
}

Text* AddText(SceneObject& parent, const char* name, Vec2 size, int fontSize, Alignment alignment) {
  SceneObject* object = parent.CreateChild(name);
  object->SetSize(size);
  Text* text = object->AddComponent<Text>();
  text->fontSize = fontSize;
  text->alignment = alignment;
  return text;
}

// The label takes the largest size from its own down to smallest at which its text fits.
void FitWithin(Text& label, int smallest) {
  label.bestFit = true;
  // Reads the font size at the time of the call, so set that first: a title of 28 with smallest 18
  // ranges from 18 to 28.
  label.maxFontSize = label.fontSize;
  label.minFontSize = smallest;
}

Button* AddButton(SceneObject& parent, const char* name, Vec2 size, Color color) {
  SceneObject* object = parent.CreateChild(name);
  object->SetSize(size);
  // The image is both the button's face and the area that takes the pointer.
  object->AddComponent<Image>()->color = color;
  Button* button = object->AddComponent<Button>();
  Text* label = AddText(*object, "Label", size, 22, Alignment::MiddleCenter);
  label->color = Color::Black();
  // The label covers the whole button and must not catch the pointer in its place.
  label->raycastTarget = false;
  // A long label ("Manage Password") takes a smaller size rather than losing a word.
  FitWithin(*label, 14);
  return button;
}

InputField* AddInput(SceneObject& parent, const char* name, Dialog* dialog) {
  SceneObject* object = parent.CreateChild(name);
  object->SetSize({400, 40});
  object->AddComponent<Image>()->color = kField;
  InputField* input = object->AddComponent<InputField>();
  Text* text = AddText(*object, "Text", {380, 40}, 20, Alignment::MiddleLeft);
  text->color = Color::Black();
  // Tags typed by the user appear as typed and are not applied as formatting.
  text->richText = false;
  text->raycastTarget = false;
  Text* hint = AddText(*object, "Placeholder", {380, 40}, 20, Alignment::MiddleLeft);
  hint->color = kHint;
  hint->raycastTarget = false;
  input->textComponent = text;
  input->placeholder = hint;
  Ref<Dialog> owner(dialog);
  // Submitting any field acts like Enter for the whole dialog, so HandleEnter picks the button and
  // empty fields are still checked.
  input->onSubmit.AddListener([owner](const std::string&) {
    if (owner) owner->HandleEnter();
  });
  return input;
}

// The parts both templates share: the shade, the panel with its header (title and close
// button) and the content text.
Dialog* BuildFrame(SceneObject& root) {
  // The root fills its layer, so that the shade, stretched in turn over the root, covers all of
  // it.
  Stretch(root);
  Dialog* dialog = root.AddComponent<Dialog>();

  // Created before the panel so that it is drawn behind it.
  SceneObject* mask = root.CreateChild("Mask");
  Stretch(*mask);
  dialog->mask = mask->AddComponent<Image>();
  dialog->mask->color = kShade;

  SceneObject* panel = root.CreateChild("Background");
  panel->SetSize({kPanelWidth, kPanelHeight});
  dialog->backgroundImage = panel->AddComponent<Image>();
  dialog->backgroundImage->color = kPanel;
  auto* column = panel->AddComponent<VerticalLayoutGroup>();
  column->padding = {20, 20, 20, 20};
  column->spacing = 12;
  column->childAlignment = Alignment::UpperCenter;
  column->fitHeight = true;  // as tall as the parts shown

  SceneObject* header = panel->CreateChild("Header");
  header->SetSize({kInnerWidth, 40});
  // The title is 520 - 80 = 440 wide; centred, it leaves 40 on each side, just enough for the
  // close button on the right.
  dialog->titleText = AddText(*header, "Title", {kInnerWidth - 80, 40}, 28, Alignment::MiddleCenter);
  dialog->titleText->bold = true;
  FitWithin(*dialog->titleText, 18);
  Button* close = AddButton(*header, "Close", {40, 40}, kButton);
  // Anchor and pivot both sit at the middle of the right edge, which holds the button flush with
  // the header's end.
  close->gameObject().anchorMin = close->gameObject().anchorMax = {1, 0.5f};
  close->gameObject().pivot = {1, 0.5f};
  if (Text* x = close->gameObject().GetComponentInChildren<Text>()) {
    x->text = "\u2715";
    x->fontSize = 24;
  }
  // Listeners hold a Ref, not the bare pointer, so a click that comes after the dialog is gone
  // does nothing.
  Ref<Dialog> owner(dialog);
  close->onClick.AddListener([owner] {
    if (owner) owner->Close();
  });
  dialog->closeButton = close;

  dialog->contentText = AddText(*panel, "Content", {kInnerWidth, 140}, 20, Alignment::UpperCenter);
  // DialogManager looks for this component on the content text when it converts icons.
  dialog->contentText->GetComponent<Text>()->gameObject().AddComponent<IconInText>();
  return dialog;
}

// Takes the handler as a member pointer, so one function serves all the numbered buttons; the
// close button is wired to Close in BuildFrame instead.
void WireButton(Button* button, Dialog* dialog, void (Dialog::*handler)()) {
  Ref<Dialog> owner(dialog);
  button->onClick.AddListener([owner, handler] {
    if (owner) (owner.Get()->*handler)();
  });
}

void BuildTwoButtonDialog(SceneObject& root) {
  Dialog* dialog = BuildFrame(root);
  SceneObject& panel = dialog->backgroundImage->gameObject();
  // The fields get the dialog itself because their submit listener calls back into it.
  dialog->input1 = AddInput(panel, "Input1", dialog);
  dialog->input2 = AddInput(panel, "Input2", dialog);
  dialog->input3 = AddInput(panel, "Input3", dialog);
  dialog->cardParent = panel.CreateChild("CardParent");
  // Empty until a dialog embeds an object, when Show gives the holder that object's size.
  dialog->cardParent->SetSize({0, 0});

  SceneObject* row = panel.CreateChild("Buttons");
  row->SetSize({kInnerWidth, 56});
  auto* line = row->AddComponent<HorizontalLayoutGroup>();
  line->spacing = 24;
  line->childAlignment = Alignment::MiddleCenter;
  // Two buttons and the gap take 200 + 24 + 200 = 424 of the row's 520.
  dialog->button1 = AddButton(*row, "Button1", {200, 50}, kButton);
  dialog->button2 = AddButton(*row, "Button2", {200, 50}, kButton);
  WireButton(dialog->button1.Get(), dialog, &Dialog::HandleButton1);
  WireButton(dialog->button2.Get(), dialog, &Dialog::HandleButton2);
}

// Leaves the input fields and cardParent unset, so validation passes and button 2 closes at once.
// Having button3 set is also what makes HandleEnter ignore Enter here.
void BuildThreeButtonDialog(SceneObject& root) {
  Dialog* dialog = BuildFrame(root);
  SceneObject* row = dialog->backgroundImage->gameObject().CreateChild("Buttons");
  row->SetSize({kInnerWidth, 56});
  auto* line = row->AddComponent<HorizontalLayoutGroup>();
  line->spacing = 12;
  line->childAlignment = Alignment::MiddleCenter;
  // Narrower buttons and a smaller gap let three fit: 3 * 160 + 2 * 12 = 504 of 520.
  dialog->button1 = AddButton(*row, "Button1", {160, 50}, kButton);
  dialog->button2 = AddButton(*row, "Button2", {160, 50}, kButton);
  dialog->button3 = AddButton(*row, "Button3", {160, 50}, kButton);
  WireButton(dialog->button1.Get(), dialog, &Dialog::HandleButton1);
  WireButton(dialog->button2.Get(), dialog, &Dialog::HandleButton2);
  WireButton(dialog->button3.Get(), dialog, &Dialog::HandleButton3);
}

}  // namespace

// Has to run before a dialog is shown, since DialogManager creates instances by template name.
void DialogTemplates::Register(Runtime& runtime) {
  runtime.RegisterTemplate(TWO_BUTTON, BuildTwoButtonDialog);
  runtime.RegisterTemplate(THREE_BUTTON, BuildThreeButtonDialog);
}

}  // namespace korvath
