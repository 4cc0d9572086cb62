#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace korvath {

class Button;
class FilterButton;
class SceneObject;
class Stat;
class Tutorial;

// The tutorial menu: one button per live tutorial in the manager's order, each marked with a
// lock, its coin reward or a check, plus the rules sheet, the tutorial video and a close button.
// Made on first use, kept by the dialog manager and shown and refreshed by Show; the shell wires
// the roads it does not own.
class TutorialDialog : public Component {
 public:
  static constexpr const char* TEMPLATE = "TutorialDialog";

  /* SCENE */
  std::string buttonTemplate;  // a button with a text child and a FilterButton whose icon carries the mark
  Ref<SceneObject> buttonContainer;
  Ref<SceneObject> videoTutorialButton;
  Ref<SceneObject> rulesheetTutorialButton;
  Ref<SceneObject> closeButton;
  std::vector<std::pair<Ref<Button>, Tutorial*>> tutorialForButton;

  /* THE SHELL'S ROADS: MainMenuManager::LaunchTutorialVideo, and the pop-up chain after a skipped
     welcome screen (CheckAndShowAllDialogs(JustSkippedWelcomeScreen)). */
  std::function<void()> launchTutorialVideo;
  std::function<void()> afterClose;

  // Shows the menu in the menu layer (made on first use) and refreshes its marks; none without a
  // dialog manager.
  static TutorialDialog* Show();
  static TutorialDialog* Find();  // none before it was first shown
  static bool IsShowing();

  void AddTutorial(Tutorial& tutorial);
  // The marks; the first refresh, at the first showing, adds the buttons.
  void RefreshUI();
  static void SetCoins(FilterButton& button, Stat* coinsStat);
  static void SetCheck(FilterButton& button, Stat* coinsStat);
  static void SetLocked(FilterButton& button, Stat* coinsStat);

  void HandleButtonClick(Tutorial& tutorial);
  void HandleRulesheetButtonClick();
  void HandleVideoButtonClick();
  void HandleCloseButtonClick();
  void Close();

 private:
  bool _buttonsAdded = false;
};

}  // namespace korvath
