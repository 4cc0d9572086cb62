#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/GameResult.h"
#include "engine/GameRewardType.h"
#include "engine/MatchContext.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"
#include "presentation/Dialog.h"

namespace korvath {

class LoadoutDialog;
class QuestsDialog;
class SceneObject;
class TutorialDialog;

// Opens every generic dialog as a new instance of one of two templates, in the live layer: the
// game layer while the match is shown, else the menu layer. Dialogs are independent: no stack,
// no queue; within a layer a later dialog covers the earlier ones.
class DialogManager : public Component {
 public:
  using Label = std::optional<std::string>;  // none: no such part

  static constexpr InContext<&MatchContext::dialogManager> instance{};
  static constexpr float SAVING_HINT_DELAY = 3;

  std::string dialogTemplate;   // two buttons, three input fields, an embedded object, close button
  std::string dialog3Template;  // three buttons, close button
  std::string gameStatsDialogTemplate;  // the end-of-match statistics, carrying a GameStatsDialog
  Ref<SceneObject> dialogsParent;
  Ref<SceneObject> topmostDialogsParent;
  Ref<SceneObject> gameDialogsParent;
  Ref<SceneObject> topmostGameDialogsParent;
  Ref<SceneObject> GDPRDialogParent;
  std::string referenceSheetTemplate;  // the rules sheet, carrying a ReferenceSheet
  std::string questsDialogTemplate = "QuestsDialog";  // carries a QuestsDialog
  Ref<SceneObject> _referenceSheet;     // made on first use, then only hidden and shown
  std::string tutorialDialogTemplate;   // the tutorial menu, carrying a TutorialDialog
  Ref<TutorialDialog> _tutorialDialog;  // made on first use in the menu layer, then only hidden and shown
  Ref<Dialog> lastSavingDialog;
  std::string loadoutDialogTemplate;  // carries a LoadoutDialog
  Ref<LoadoutDialog> _loadoutDialog;  // made on first use, then only hidden and shown

  DialogManager();
  ~DialogManager() override;

  // Three buttons.
  Dialog* Show(const Label& title, const Label& content, const Label& button1Label, const Label& button2Label,
               const Label& button3Label, bool showCloseButton, Dialog::Callback onSubmit);
  // Two buttons, two input fields (the texts are their hints) and an embedded object.
  Dialog* Show(const Label& title, const Label& content, const Label& button1Label, const Label& button2Label,
               const Label& input1Placeholder, const Label& input2Placeholder, SceneObject* extraObject,
               bool showCloseButton, Dialog::Callback onSubmit);
  Dialog* ShowThreeInputDialog(const Label& title, const Label& content, const Label& button1Label,
                               const Label& button2Label, const Label& input1Placeholder,
                               const Label& input2Placeholder, const Label& input3Placeholder, SceneObject* extraObject,
                               bool showCloseButton, Dialog::Callback onSubmit);
  Dialog* ShowSavingDialog(bool merging, bool authenticating);
  Dialog* ShowNoOfflineSupportDialog(const std::string& message);
  // A new statistics dialog in the game layer, filled by its own Init with these arguments.
  void ShowGameStatsDialog(const std::string& title, const std::string& rewardMessage, const std::string& buttonLabel,
                           int coinsWon, bool showRewardSelector, GameResult result, GameRewardType rewardType);

  // Shows the tutorial menu (made on first use) and refreshes its marks.
  void ShowTutorialDialog();
  bool IsTutorialDialogShowing() const;
  // The one loadout dialog, shown again (or made) in the menu layer and loaded for one or two
  // rivals; onComplete runs only when the player confirms.
  void ShowLoadoutDialog(std::function<void()> onComplete, bool selectTwoRivals);
  LoadoutDialog* GetLoadoutDialog() const { return _loadoutDialog.Get(); }  // its last state, also while hidden
  // Activates the quests dialog (made on first use) in the live layer, keeps onComplete when one
  // is given and loads it.
  void ShowQuestsDialog(std::function<void()> onComplete);
  QuestsDialog* GetQuestsDialog() const { return _questsDialog.Get(); }  // none before it was made

  // Shows the rules sheet (made on first use) in the live layer, closing the pause dialog first,
  // or hides it again.
  void ToggleReferenceSheet();
  bool IsReferenceSheetShowing() const;

  SceneObject* LiveLayer() const;
  SceneObject* LiveTopmostLayer() const;

 private:
  Dialog* Instantiate(const std::string& templateName);
  static void SetButton(const Ref<Button>& button, const Label& label);
  static void SetInput(const Ref<InputField>& input, const Label& placeholder);
  static void SetText(const Ref<Text>& text, const Label& value);
  static void ConvertIcons(Dialog& dialog);

  Ref<QuestsDialog> _questsDialog;
};

}  // namespace korvath
