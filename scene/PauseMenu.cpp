#include "scene/PauseMenu.h"

#include <functional>

#include "engine/GameEngine.h"
#include "engine/PauseDialog.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scene/MatchPalette.h"
#include "scene/SceneBuild.h"

namespace korvath {
namespace {

constexpr Vec2 kMenuButtonPos{560, 330};
constexpr Vec2 kPanelSize{360, 260};
constexpr Vec2 kButtonSize{240, 56};

Button* AddButton(SceneObject& parent, const char* name, Vec2 position, const char* label, Ref<GameEngine> engine,
                  void (GameEngine::*action)()) {
  Image* image = SceneBuild::AddImage(parent, name, position, kButtonSize, MatchPalette::BUTTON);
  image->raycastTarget = true;
  auto* button = image->gameObject().AddComponent<Button>();
  button->onClick.AddListener([engine, action] {
    if (!engine) return;
    engine->HandleTouchByButton();
    (engine.Get()->*action)();
  });
  Text* text = SceneBuild::AddText(image->gameObject(), "Label", {0, 0}, kButtonSize, 24, Alignment::MiddleCenter);
  text->text = label;
  text->bold = true;
  text->color = MatchPalette::INK;
  return button;
}

}  // namespace

PauseDialog* PauseMenu::Build(SceneObject& hud, SceneObject& dialogLayer, GameEngine& engine) {
  Ref<GameEngine> target(&engine);
  Image* menu = SceneBuild::AddImage(hud, "MenuButton", kMenuButtonPos, {40, 40}, Color::White(), "menuButton");
  menu->raycastTarget = true;
  menu->gameObject().AddComponent<Button>()->onClick.AddListener([target] {
    if (!target) return;
    target->HandleTouchByButton();
    target->TogglePauseDialog();
  });
  menu->gameObject().SetActive(false);  // the match start shows it
  engine.menuButton = &menu->gameObject();

  SceneObject* root = SceneBuild::Stretched(dialogLayer, "PauseDialog");
  auto* dialog = root->AddComponent<PauseDialog>();
  root->AddComponent<Image>()->color = MatchPalette::SHADE;  // keeps the match below from clicks
  SceneObject* panel = SceneBuild::Child(*root, "Panel", {0, 0}, kPanelSize);
  panel->AddComponent<Image>()->color = MatchPalette::PANEL;
  Text* title = SceneBuild::AddText(*panel, "Title", {0, 90}, {kPanelSize.x, 44}, 32, Alignment::MiddleCenter);
  title->text = "Paused";
  title->bold = true;
  title->color = MatchPalette::LIGHT_TEXT;
  AddButton(*panel, "Resume", {0, 10}, RESUME, target, &GameEngine::TogglePauseDialog);
  dialog->quitButton = AddButton(*panel, "Quit", {0, -70}, "Forfeit", target, &GameEngine::LeaveGame);
  root->SetActive(false);
  engine.pauseDialog = dialog;
  return dialog;
}

}  // namespace korvath
