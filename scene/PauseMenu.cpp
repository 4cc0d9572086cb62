/*
 * Builds the match's pause menu and handles its Escape key. Build makes a HUD button that toggles
 * the pause dialog, and the dialog itself, hidden, with its buttons wired to the engine, the
 * shared dialogs and a SettingsUI; both are stored in the engine, which shows and hides them. The
 * PauseMenu component holds only the engine and does two things: AskToLeave puts the forfeit or
 * leave question, and Update decides what one press of Escape closes or opens.
 */
#include "scene/PauseMenu.h"

#include <functional>
#include <string>

#include "engine/GameEngine.h"
#include "engine/PauseDialog.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "presentation/AudioManager.h"
#include "presentation/DialogManager.h"
#include "presentation/GameButton.h"
#include "scene/MatchPalette.h"
#include "scene/SceneBuild.h"
#include "shell/SettingsUI.h"

namespace korvath {
namespace {

constexpr Vec2 kMenuButtonPos{560, 330};
constexpr Vec2 kPanelSize{360, 470};
constexpr Vec2 kButtonSize{240, 52};
constexpr float kFirstButtonY = 110;
constexpr float kButtonStep = 66;

// Rows count down from the top: row 0 is at 110 and row 4 at 110 - 4 * 66 = -154. At 52 high the
// buttons stand 14 apart and end at -180, inside a panel that reaches to -235.
Text* AddButton(SceneObject& parent, const char* name, int row, const std::string& label, std::function<void()> action) {
  Button* button = SceneBuild::AddButton(parent, name, {0, kFirstButtonY - row * kButtonStep}, kButtonSize,
                                         MatchPalette::BUTTON, label, 24, MatchPalette::INK, std::move(action));
  return SceneBuild::ButtonLabel(*button);
}

std::string SwitchLabel(const char* what, bool on) { return std::string(what) + (on ? ": On" : ": Off"); }

}  // namespace

PauseDialog* PauseMenu::Build(SceneObject& hud, SceneObject& dialogLayer, GameEngine& engine) {
  Ref<GameEngine> target(&engine);
  Image* menu = SceneBuild::AddImage(hud, "MenuButton", kMenuButtonPos, {40, 40}, Color::White(), "menuButton");
  menu->raycastTarget = true;
  menu->gameObject().AddComponent<GameButton>();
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
  Text* title = SceneBuild::AddText(*panel, "Title", {0, 190}, {kPanelSize.x, 44}, 32, Alignment::MiddleCenter);
  title->text = "Paused";
  title->bold = true;
  title->color = MatchPalette::LIGHT_TEXT;

  // The keys and switches live on the HUD, which stays active while the dialog is hidden.
  auto* menuKeys = hud.AddComponent<PauseMenu>();
  menuKeys->engine = target;
  Ref<PauseMenu> self(menuKeys);
  // Wraps what the dialog's buttons share: nothing happens once the engine is gone, and the engine
  // is told that a button took the touch before the action runs.
  auto pressed = [target](std::function<void(GameEngine&)> action) {
    return [target, action] {
      if (!target) return;
      target->HandleTouchByButton();
      action(*target);
    };
  };
  AddButton(*panel, "Resume", 0, RESUME, pressed([](GameEngine& e) { e.TogglePauseDialog(); }));
  AddButton(*panel, "Rules", 1, RULES, pressed([](GameEngine&) {
              if (DialogManager::instance) DialogManager::instance->ToggleReferenceSheet();
            }));
  // The switches are the settings' own: the engine refreshes them each time it shows the dialog.
  auto* settings = root->AddComponent<SettingsUI>();
  Ref<SettingsUI> switches(settings);
  dialog->refreshSettings = [switches] {
    if (switches) switches->RefreshUI();
  };
  AddButton(*panel, "Sound", 2, SwitchLabel("Sound", true), pressed([switches](GameEngine&) {
              if (switches) switches->ToggleSoundEffects();
            }));
  AddButton(*panel, "Music", 3, SwitchLabel("Music", true), pressed([switches](GameEngine&) {
              if (switches) switches->ToggleMusic();
            }));
  // SettingsUI needs the buttons themselves, which are looked up by the object names given above.
  // The lookups must follow the AddButton calls, and a renamed button has to be renamed here as
  // well.
  settings->soundEffectsButton = panel->FindChild("Sound")->GetComponent<Button>();
  settings->musicButton = panel->FindChild("Music")->GetComponent<Button>();
  AddButton(*panel, "Quit", 4, "Forfeit", pressed([self](GameEngine&) {
              if (self) self->AskToLeave();
            }));
  dialog->quitButton = panel->FindChild("Quit")->GetComponent<Button>();
  root->SetActive(false);
  engine.pauseDialog = dialog;
  return dialog;
}

void PauseMenu::AskToLeave() {
  if (!engine || !DialogManager::instance) return;
  // The quit button's label decides which question is asked, so it is read afresh at each call.
  // "Forfeit", also used when no label is found, brings the forfeit question; a label such as
  // "Leave" gives the title "Leave?" and the tutorial text. Changing the word in Build means
  // changing it here too.
  Text* quitLabel = engine->pauseDialog && engine->pauseDialog->quitButton
                        ? engine->pauseDialog->quitButton->gameObject().GetComponentInChildren<Text>()
                        : nullptr;
  std::string leave = quitLabel ? quitLabel->text : "Forfeit";
  bool forfeit = leave == "Forfeit";
  Ref<GameEngine> target = engine;
  // The second button carries the leaving label, so only button2Pressed ends the game; any other
  // way of closing the question leaves the match running. The callback holds its own Ref, since
  // the answer comes later.
  DialogManager::instance->Show(forfeit ? CONFIRM_TITLE : leave + "?",
                                forfeit ? CONFIRM_TEXT : "Leave the tutorial now?", KEEP_PLAYING, leave, std::nullopt,
                                std::nullopt, nullptr, true, [target](Dialog* answer) {
                                  if (answer->button2Pressed && target) target->LeaveGame();
                                });
}

void PauseMenu::Update() {
  EventSystem* events = EventSystem::For(runtime());
  if (!events || !events->GetKeyDown(Key::Escape) || !engine) return;
  if (events->currentSelectedGameObject()) return;  // an input field takes its own Escape
  DialogManager* dialogs = DialogManager::instance;
  // One press does one thing: the rules sheet goes first, then an open question, and only then is
  // the pause dialog toggled.
  if (dialogs && dialogs->IsReferenceSheetShowing()) {
    dialogs->ToggleReferenceSheet();
    return;
  }
  // A question over the match (such as the forfeit question) is dismissed first.
  if (SceneObject* layer = dialogs ? dialogs->gameDialogsParent.Get() : nullptr)
    for (int i = layer->ChildCount() - 1; i >= 0; --i)
      if (Dialog* open = layer->GetChild(i)->GetComponent<Dialog>(); open && layer->GetChild(i)->activeSelf()) {
        // The search runs from the last child, the one drawn on top, and stops at the first open
        // dialog, so those under it wait for another press.
        open->Close();
        return;
      }
  // The menu button is hidden until the match starts, so testing it keeps Escape from opening the
  // pause dialog earlier.
  if (engine->menuButton && engine->menuButton->activeInHierarchy()) engine->TogglePauseDialog();
}

}  // namespace korvath
