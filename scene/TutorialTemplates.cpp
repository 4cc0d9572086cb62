/*
 * Builds the tutorial interface in code, as functions that fill an empty root object with images,
 * texts, buttons and the components that drive them. Register gives four of these functions to the
 * runtime under template names, and other code refers to a piece by its name. BuildAnchors works
 * directly on a canvas instead and hands the markers and the text box's template name to the
 * tutorial manager. Positions are offsets from the parent's centre with y upwards, so sizes and
 * offsets have to be changed together. Click handlers hold a Ref to their component and test it
 * before the call.
 */
#include "scene/TutorialTemplates.h"

#include <array>
#include <utility>

#include "platform/runtime/Runtime.h"
#include "platform/runtime/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "presentation/FilterButton.h"
#include "presentation/IconInText.h"
#include "presentation/InputFieldKeyboardHandler.h"
#include "scene/SceneBuild.h"
#include "scripted/TutorialDialog.h"
#include "scripted/TutorialLocation.h"
#include "scripted/TutorialManager.h"
#include "scripted/TutorialScreen.h"
#include "scripted/TutorialWar.h"

namespace korvath {
namespace {

constexpr Vec2 kBoxSize{370, 230};
constexpr Color kBox{0.12f, 0.16f, 0.22f, 0.96f};
constexpr Color kBoxEdge{0.93f, 0.78f, 0.38f, 1};
constexpr Color kButton{0.85f, 0.66f, 0.25f, 1};
constexpr Color kShade{0, 0, 0, 0.6f};
constexpr Color kPanel{0.16f, 0.14f, 0.12f, 1};
constexpr Color kCase{0.22f, 0.2f, 0.18f, 1};

using L = TutorialLocationEnum;

// Where each anchor sits on the 1280×720 match screen: the local side is the upper half.
constexpr std::array<std::pair<L, Vec2>, 8> kAnchors{{
    {L::DISTRICT_1_LEFT, {-260, 175}},
    {L::DISTRICT_1_RIGHT, {-150, 175}},
    {L::DRAWPOOL_2, {250, -175}},
    {L::DISTRICT_2_RIGHT, {-150, -175}},
    {L::MENU_LOWER_LEFT, {-420, -240}},
    {L::MIDDLE_CENTER, {0, 0}},
    {L::DRAWPOOL_MIDDLE, {250, 0}},
    {L::MIDDLE_RIGHT, {460, 120}},
}};

// Gives the buttons of the text box and of the menu one look, so callers choose just name, place,
// size and label.
Button* AddButton(SceneObject& parent, const char* name, Vec2 position, Vec2 size, const char* label) {
  return SceneBuild::AddButton(parent, name, position, size, kButton, label, 20, Color::Black());
}

void BuildScreen(SceneObject& root) {
  root.SetSize(kBoxSize);
  // The edge is 376 by 236 behind a panel of 370 by 230, which leaves a rim 3 wide on each side.
  // It is added first so that the panel covers its middle.
  SceneBuild::AddImage(root, "Edge", {0, 0}, kBoxSize + Vec2{6, 6}, kBoxEdge);
  SceneBuild::AddImage(root, "Panel", {0, 0}, kBoxSize, kBox);
  auto* screen = root.AddComponent<TutorialScreen>();
  screen->titleText = SceneBuild::AddText(root, "Title", {0, 90}, {kBoxSize.x - 30, 34}, 24, Alignment::MiddleCenter);
  screen->titleText->bold = true;
  // The text is 136 high and spans y -68 to 68. The title starts at 73 and the button ends at -74,
  // so a taller text would run into them.
  screen->contentText =
      SceneBuild::AddText(root, "Content", {0, 0}, {kBoxSize.x - 30, 136}, 17, Alignment::UpperLeft);
  // The longest boxes shrink their text to fit.
  screen->contentText->bestFit = true;
  // The upper limit equals the size given above, so short texts keep 17 and long ones go down to
  // 12 at the least.
  screen->contentText->minFontSize = 12;
  screen->contentText->maxFontSize = 17;
  screen->contentText->gameObject().AddComponent<IconInText>();
  Button* done = AddButton(root, "Done", {0, -92}, {120, 36}, "OK");
  screen->doneButton = done;
  // The listener may outlive the component, so it captures a Ref instead of the raw pointer, and a
  // late click then does nothing.
  Ref<TutorialScreen> owner(screen);
  done->onClick.AddListener([owner] {
    if (owner) owner->OnClick();
  });
  screen->keyboardHandler = root.AddComponent<InputFieldKeyboardHandler>();
}

// Three ways damage meets armor: a card that survives, one knocked out, and damage split off.
void BuildCombatReference(SceneObject& root) {
  root.SetSize({300, 330});
  SceneBuild::AddImage(root, "Panel", {0, 0}, {300, 330}, kPanel);
  const std::array<std::pair<const char*, const char*>, 3> cases{{
      {"Survives", "Armor left: the card survives"},
      {"KnockedOut", "No armor left: knocked out"},
      {"Split", "Armor under half: half splits off"},
  }};
  for (size_t i = 0; i < cases.size(); ++i) {
    // Rows stand at y 100, 0 and -100, with gaps of 10 between their heights of 90. The cast
    // matters: in size_t arithmetic 100 - 100 * 2 would wrap to a huge number instead of giving
    // -100.
    Image* row = SceneBuild::AddImage(root, cases[i].first, {0, 100 - 100 * static_cast<float>(i)}, {280, 90}, kCase);
    SceneBuild::AddImage(row->gameObject(), "Attack", {-105, 0}, {50, 50}, Color::White(), "ATTACK");
    SceneBuild::AddImage(row->gameObject(), "Armor", {-50, 0}, {50, 50}, Color::White(), "DURABILITY");
    Text* caption = SceneBuild::AddText(row->gameObject(), "Caption", {55, 0}, {150, 80}, 15, Alignment::MiddleLeft);
    caption->text = cases[i].second;
  }
}

// Sets neither label text nor click listener; both are left to the code that makes an instance.
void BuildMenuButton(SceneObject& root) {
  root.SetSize({360, 64});
  Image* image = root.AddComponent<Image>();
  image->color = kButton;
  root.AddComponent<Button>();
  Text* label = SceneBuild::AddText(root, "Label", {-30, 0}, {280, 60}, 24, Alignment::MiddleLeft);
  label->color = Color::Black();
  // Label and icon take no pointer hits, so the image on the root receives them across the whole
  // button.
  label->raycastTarget = false;
  SceneObject* mark = SceneBuild::Child(root, "Mark", {140, 0}, {50, 50});
  auto* filter = mark->AddComponent<FilterButton>();
  filter->icon = SceneBuild::AddImage(*mark, "Icon", {0, 0}, {50, 50}, Color::White());
  filter->icon->raycastTarget = false;
}

void BuildMenu(SceneObject& root) {
  SceneBuild::Stretch(root);
  // The shade comes before the panel so that it lies behind it and dims what is under the menu.
  SceneBuild::Stretched(root, "Mask")->AddComponent<Image>()->color = kShade;
  Image* panel = SceneBuild::AddImage(root, "Panel", {0, 0}, {440, 520}, kPanel);
  auto* dialog = root.AddComponent<TutorialDialog>();
  // The dialog gets a template name, not an object, so MENU_BUTTON must be registered before the
  // dialog creates its buttons.
  dialog->buttonTemplate = TutorialTemplates::MENU_BUTTON;
  Text* title = SceneBuild::AddText(panel->gameObject(), "Title", {0, 220}, {400, 50}, 30, Alignment::MiddleCenter);
  title->text = "Tutorials";
  title->bold = true;
  // Three buttons of height 64 with spacing 14 need 220 of the 240 here; a fourth would need 298
  // and reach the buttons below.
  SceneObject* list = SceneBuild::Child(panel->gameObject(), "Buttons", {0, 50}, {360, 240});
  auto* column = list->AddComponent<VerticalLayoutGroup>();
  column->spacing = 14;
  column->childAlignment = Alignment::UpperCenter;
  dialog->buttonContainer = list;
  Ref<TutorialDialog> owner(dialog);
  Button* rules = AddButton(panel->gameObject(), "Rules", {-95, -150}, {170, 50}, "Rules");
  rules->onClick.AddListener([owner] {
    if (owner) owner->HandleRulesheetButtonClick();
  });
  dialog->rulesheetTutorialButton = &rules->gameObject();
  Button* video = AddButton(panel->gameObject(), "Video", {95, -150}, {170, 50}, "Video");
  video->onClick.AddListener([owner] {
    if (owner) owner->HandleVideoButtonClick();
  });
  dialog->videoTutorialButton = &video->gameObject();
  Button* close = AddButton(panel->gameObject(), "Close", {0, -215}, {170, 50}, "Close");
  close->onClick.AddListener([owner] {
    if (owner) owner->HandleCloseButtonClick();
  });
  dialog->closeButton = &close->gameObject();
}

}  // namespace

// The names tie the pieces together: BuildMenu passes MENU_BUTTON on and BuildAnchors passes
// SCREEN, so a name changed here must change there too.
void TutorialTemplates::Register(Runtime& runtime) {
  runtime.RegisterTemplate(SCREEN, BuildScreen);
  runtime.RegisterTemplate(TutorialWar::COMBAT_REFERENCE, BuildCombatReference);
  runtime.RegisterTemplate(MENU_BUTTON, BuildMenuButton);
  runtime.RegisterTemplate(TutorialDialog::TEMPLATE, BuildMenu);
}

void TutorialTemplates::BuildAnchors(SceneObject& canvas) {
  SceneObject* layer = SceneBuild::Stretched(canvas, "Tutorials");
  auto* sorting = layer->AddComponent<Canvas>();
  // A nested canvas follows its parent's sorting unless it overrides it; without this the layer
  // name below would have no effect.
  sorting->overrideSorting = true;
  sorting->sortingLayerName = "Highest";
  // The manager has to exist before this call. Without one the anchors are still built, but
  // nothing records them.
  TutorialManager* manager = TutorialManager::instance;
  for (const auto& [location, position] : kAnchors) {
    // An anchor has no size of its own; it just marks a point for a box.
    SceneObject* anchor = SceneBuild::Child(*layer, "Anchor", position, {0, 0});
    auto* marker = anchor->AddComponent<TutorialLocation>();
    marker->location = location;
    if (manager) manager->locations.emplace_back(marker);
  }
  if (manager) manager->tutorialScreenTemplate = SCREEN;
}

}  // namespace korvath
