#pragma once

#include <map>
#include <optional>
#include <string>

#include "engine/GameResult.h"
#include "engine/GameRewardType.h"
#include "engine/MatchContext.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"
#include "presentation/Dialog.h"

namespace korvath {

class SceneObject;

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
  Ref<SceneObject> _referenceSheet;     // made on first use, then only hidden and shown
  Ref<Dialog> lastSavingDialog;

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

  // The menus' own dialogs (the tutorial menu, the loadout, the quests) are made once and then
  // only hidden and shown: each dialog class shows its own, which is kept here by its template's
  // name. KeptDialog makes it under parent on first use; FindKeptDialog gives none before that.
  template <class T>
  T* KeptDialog(const std::string& templateName, SceneObject* parent) {
    Ref<SceneObject>& kept = _keptDialogs[templateName];
    if (!kept) kept = runtime().Instantiate(templateName, parent, false);
    return kept->GetComponent<T>();
  }
  template <class T>
  T* FindKeptDialog(const std::string& templateName) const {
    auto found = _keptDialogs.find(templateName);
    return found != _keptDialogs.end() && found->second ? found->second->GetComponent<T>() : nullptr;
  }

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

  std::map<std::string, Ref<SceneObject>> _keptDialogs;
};

}  // namespace korvath
