/*
 * Passes the settings buttons on to the audio manager and the menu controller, and handles the
 * back key in the menus. Each toggle writes the opposite of the current value and then calls
 * RefreshUI, which reads the managers again, so the labels follow the managers' state and not the
 * click. Either manager may be absent: its switches then read Off and toggling them changes
 * nothing. The back key handler keeps no state and decides afresh on every press.
 */
#include "shell/SettingsUI.h"

#include <string>

#include "opponents/RoomMatchmaker.h"
#include "platform/network/IRoomService.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "presentation/AudioManager.h"
#include "presentation/Dialog.h"
#include "presentation/DialogManager.h"
#include "scripted/TutorialDialog.h"
#include "services/BackendClient.h"
#include "shell/LoadoutDialog.h"
#include "shell/MainMenuManager.h"

namespace korvath {
namespace {

void Label(const Ref<Button>& button, const std::string& text) {
  if (!button) return;
  if (Text* label = button->gameObject().GetComponentInChildren<Text>(true)) label->text = text;
}

// "Music" and true give "Music: On".
std::string Switch(const char* what, bool on) { return std::string(what) + (on ? ": On" : ": Off"); }

}  // namespace

void SettingsUI::RefreshUI() {
  AudioManager* audio = AudioManager::instance;
  MainMenuManager* menu = MainMenuManager::instance;
  Label(musicButton, Switch("Music", audio && audio->musicEnabled()));
  Label(soundEffectsButton, Switch("Sound", audio && audio->effectsEnabled()));
  Label(saveBatteryButton, Switch("Battery Saver", menu && menu->IsBatterySaverEnabled()));
  if (quitGameButton) quitGameButton->gameObject().SetActive(true);
  // Without a menu controller the panel counts as offline.
  bool offline = !menu || menu->isOffline;
  Label(accountButton, offline ? "Go Online" : "Account");
  if (!statusText) return;
  BackendClient* client = BackendClient::instance;
  bool backend = client && client->backend && client->backend->available();
  RoomMatchmaker* roomManager = menu ? menu->roomMatchmaker.Get() : nullptr;
  bool rooms = roomManager && roomManager->service && roomManager->service->IsConnectedAndReady();
  // The mode and the two connection marks are worked out separately, so after the version the line
  // can read "Online (GS/--)" when the backend is available but the rooms are not.
  statusText->text = std::string(MainMenuManager::GAME_VERSION) + " " + (offline ? "Offline" : "Online") + " (" +
                     (backend ? "GS" : "--") + "/" + (rooms ? "PH" : "--") + ")";
}

void SettingsUI::ToggleMusic() {
  if (AudioManager* audio = AudioManager::instance) {
    // The setting changes first, because the check after it has to see the new value.
    audio->SetMusicEnabled(!audio->musicEnabled());
    audio->CheckAndStartOrStopMusic();
  }
  RefreshUI();
}

void SettingsUI::ToggleSoundEffects() {
  if (AudioManager* audio = AudioManager::instance) audio->SetEffectsEnabled(!audio->effectsEnabled());
  RefreshUI();
}

void SettingsUI::ToggleBatterySaver() {
  if (MainMenuManager* menu = MainMenuManager::instance)
    menu->UpdateBatterySaverEnabled(!menu->IsBatterySaverEnabled(), true);
  RefreshUI();
}

void SettingsUI::QuitGame() {
  MainMenuManager* menu = MainMenuManager::instance;
  // A quit handler set in roads replaces the runtime's own quit.
  if (menu && menu->roads.quit) menu->roads.quit();
  else runtime().Quit();
}

// In the menus the key goes back one step: a dialog that can be closed closes, an open settings
// panel or another view goes back to the main view, and on the main view it toggles the
// settings. A match's pause menu takes the key while the match shows.
void AndroidBackButtonManager::Update() {
  EventSystem* events = EventSystem::For(runtime());
  MainMenuManager* menu = MainMenuManager::instance;
  if (!events || !menu || !events->GetKeyDown(Key::Escape) || menu->gameCanvasVisible()) return;
  SceneObject* selected = events->currentSelectedGameObject();
  if (selected && selected->GetComponent<InputField>()) return;  // an input field takes its own Escape
  if (DialogManager* dialogs = DialogManager::instance) {
    // The tutorial dialog comes before both layers and takes the key alone.
    if (TutorialDialog::IsShowing()) return TutorialDialog::Find()->HandleCloseButtonClick();
    // Searches the topmost layer first and each layer from its last child back, so one press
    // reaches one dialog at most. A missing layer starts at -1 and is skipped.
    for (SceneObject* layer : {dialogs->topmostDialogsParent.Get(), dialogs->dialogsParent.Get()})
      for (int i = layer ? layer->ChildCount() - 1 : -1; i >= 0; --i) {
        LoadoutDialog* loadout = layer->GetChild(i)->GetComponent<LoadoutDialog>();
        if (loadout && layer->GetChild(i)->activeSelf()) return loadout->HandleCancelButton();
        Dialog* open = layer->GetChild(i)->GetComponent<Dialog>();
        // Closed or hidden dialogs are passed over, so that they don't swallow the key meant for
        // one beneath them.
        if (!open || !open->IsAlive() || !layer->GetChild(i)->activeSelf()) continue;
        if (open->closeButton && open->closeButton->gameObject().activeInHierarchy()) open->Close();
        return;  // a dialog without a close button waits for its answer
      }
  }
  SceneObject* main = menu->views[MainMenuManager::MAIN_MENU_VIEW].Get();
  // Settings are tested first: when they are open over another view, this press goes to the
  // settings and the view stays. Without a main view object the key also falls to the settings.
  if (!menu->settingsDialogShown() && main && !main->activeSelf()) menu->MainMenu();
  else menu->ToggleSettingsDialog();
}

}  // namespace korvath
