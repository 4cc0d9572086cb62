#pragma once

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace korvath {

class Button;
class Text;

// The settings panel: music, sound effects and battery saver switches, the account entry, the
// quit button and a status line with the version and the two connections. Stateless: it
// relabels itself from the audio manager and the menu controller on every refresh.
class SettingsUI : public Component {
 public:
  Ref<Button> musicButton;
  Ref<Button> soundEffectsButton;
  Ref<Button> saveBatteryButton;  // the rest may be absent
  Ref<Button> websiteButton;
  Ref<Button> quitGameButton;
  Ref<Button> accountButton;
  Ref<Text> statusText;

  void Start() override { RefreshUI(); }
  void RefreshUI();
  void ToggleMusic();
  void ToggleSoundEffects();
  void ToggleBatterySaver();
  void QuitGame();
};

// The back key (Escape on the desktop): the pause dialog in a match, the settings in the menus.
class AndroidBackButtonManager : public Component {
 public:
  void Update() override;
};

}  // namespace korvath
