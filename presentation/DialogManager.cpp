/*
 * Makes dialogs from named templates and fills them from the caller's arguments. Both Show
 * overloads create an instance in the live layer, hide the parts that got no label, store onSubmit
 * and convert the icons once the text is final. The three-input, saving and offline dialogs are
 * all built on the two-button Show and then adjusted. The user's answer arrives through onSubmit;
 * the returned pointer is for further changes to the dialog. The reference sheet works
 * differently: one kept instance is toggled and moved to the layer that is live.
 */
#include "presentation/DialogManager.h"

#include "cards/Card.h"
#include "engine/GameEngine.h"
#include "engine/GameStatsDialog.h"
#include "engine/LogError.h"
#include "engine/MatchMetagame.h"
#include "engine/MatchShell.h"
#include "engine/PauseDialog.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "presentation/IDialogContent.h"
#include "presentation/IconInText.h"
#include "presentation/PresentationSeams.h"
#include "presentation/SpriteReferences.h"

namespace korvath {
namespace {

constexpr float kSavingWidth = 300;
constexpr float kSavingWideWidth = 600;
constexpr float kSavingTopMargin = 40;
constexpr float kInputDialogTop = 360;  // half the reference height: the top of the screen
constexpr float kInputDialogMargin = 16;

}  // namespace

DialogManager::DialogManager() { instance = this; }

DialogManager::~DialogManager() {
  // Another manager may have registered itself since; its registration must survive this one's
  // end.
  if (instance == this) instance = nullptr;
}

SceneObject* DialogManager::LiveLayer() const {
  return MatchShell::MatchShown() ? gameDialogsParent.Get() : dialogsParent.Get();
}

SceneObject* DialogManager::LiveTopmostLayer() const {
  return MatchShell::MatchShown() ? topmostGameDialogsParent.Get() : topmostDialogsParent.Get();
}

// The template's root must carry a Dialog, as callers use the result without a test.
Dialog* DialogManager::Instantiate(const std::string& templateName) {
  return runtime().Instantiate(templateName, LiveLayer(), false)->GetComponent<Dialog>();
}

void DialogManager::SetText(const Ref<Text>& text, const Label& value) {
  if (!text) return;
  // No value hides the part, while an empty string keeps it shown with no text. Buttons and input
  // fields follow the same rule.
  text->gameObject().SetActive(value.has_value());
  if (value) text->text = *value;
}

void DialogManager::SetButton(const Ref<Button>& button, const Label& label) {
  if (!button) return;
  button->gameObject().SetActive(label.has_value());
  if (!label) return;
  // The label is looked up with inactive objects included, so the button's state does not matter.
  if (Text* text = button->gameObject().GetComponentInChildren<Text>(true)) text->text = *label;
}

void DialogManager::SetInput(const Ref<InputField>& input, const Label& placeholder) {
  if (!input) return;
  input->gameObject().SetActive(placeholder.has_value());
  if (placeholder && input->placeholder) input->placeholder->text = *placeholder;
}

// Must run after the content text is set, since it works on the text as it stands.
void DialogManager::ConvertIcons(Dialog& dialog) {
  if (!dialog.contentText) return;
  if (IconInText* icons = dialog.contentText->GetComponent<IconInText>())
    icons->Init(dialog.contentText->canvas(), nullptr, true);
}

Dialog* DialogManager::Show(const Label& title, const Label& content, const Label& button1Label,
                            const Label& button2Label, const Label& button3Label, bool showCloseButton,
                            Dialog::Callback onSubmit) {
  Dialog* dialog = Instantiate(dialog3Template);
  SetText(dialog->titleText, title);
  SetText(dialog->contentText, content);
  SetButton(dialog->button1, button1Label);
  SetButton(dialog->button2, button2Label);
  SetButton(dialog->button3, button3Label);
  if (dialog->closeButton) dialog->closeButton->gameObject().SetActive(showCloseButton);
  dialog->onSubmit = std::move(onSubmit);
  ConvertIcons(*dialog);
  return dialog;
}

Dialog* DialogManager::Show(const Label& title, const Label& content, const Label& button1Label,
                            const Label& button2Label, const Label& input1Placeholder,
                            const Label& input2Placeholder, SceneObject* extraObject, bool showCloseButton,
                            Dialog::Callback onSubmit) {
  Dialog* dialog = Instantiate(dialogTemplate);
  SetText(dialog->titleText, title);
  SetText(dialog->contentText, content);
  SetButton(dialog->button1, button1Label);
  SetButton(dialog->button2, button2Label);
  // With neither label the whole button row is hidden, not just the buttons, so the row takes no
  // space in the panel.
  if (dialog->button1 && dialog->button1->gameObject().parent())
    dialog->button1->gameObject().parent()->SetActive(button1Label || button2Label);
  if (dialog->closeButton) dialog->closeButton->gameObject().SetActive(showCloseButton);
  SetInput(dialog->input1, input1Placeholder);
  SetInput(dialog->input2, input2Placeholder);
  // This overload has no third hint; ShowThreeInputDialog turns the field on again after this
  // returns.
  SetInput(dialog->input3, std::nullopt);

  if (dialog->cardParent) {
    dialog->cardParent->SetActive(extraObject != nullptr);
    if (extraObject) {
      // The holder takes the object's size first, so the panel's layout leaves exactly that much
      // room for it.
      dialog->cardParent->SetSize(extraObject->size());
      extraObject->SetParent(dialog->cardParent.Get(), false);
      if (Card* card = extraObject->GetComponent<Card>()) card->RefreshUI(nullptr);
      // The object may change the dialog here, and content text it sets still gets its icons
      // below. An onSubmit it sets would be lost, because the caller's is assigned afterwards.
      if (auto* content = extraObject->GetComponent<IDialogContent>()) content->RefreshUI(*dialog);
    }
  }

  dialog->onSubmit = std::move(onSubmit);
  ConvertIcons(*dialog);

  // A dialog with fields hangs from the top of the screen, clear of an on-screen keyboard; it
  // grows downwards as its fields show.
  if ((input1Placeholder || input2Placeholder) && dialog->backgroundImage) {
    SceneObject& panel = dialog->backgroundImage->gameObject();
    panel.pivot = {0.5f, 1};
    // With the pivot on the top edge, y = 360 - 16 = 344 puts that edge 16 units below the top of
    // the screen.
    panel.SetLocalPosition({0, kInputDialogTop - kInputDialogMargin});
  }
  return dialog;
}

Dialog* DialogManager::ShowThreeInputDialog(const Label& title, const Label& content, const Label& button1Label,
                                            const Label& button2Label, const Label& input1Placeholder,
                                            const Label& input2Placeholder, const Label& input3Placeholder,
                                            SceneObject* extraObject, bool showCloseButton, Dialog::Callback onSubmit) {
  Dialog* dialog = Show(title, content, button1Label, button2Label, input1Placeholder, input2Placeholder, extraObject,
                        showCloseButton, std::move(onSubmit));
  SetInput(dialog->input3, input3Placeholder);
  return dialog;
}

Dialog* DialogManager::ShowSavingDialog(bool merging, bool authenticating) {
  // Authenticating takes precedence: with both flags set the text is "Contacting server...".
  std::string content = authenticating ? "Contacting server..." : merging ? "Saving offline progress..." : "Saving...";
  Dialog* dialog =
      Show(std::nullopt, content, std::nullopt, std::nullopt, std::nullopt, std::nullopt, nullptr, false, nullptr);
  dialog->HideMask();
  if (Image* panel = dialog->backgroundImage.Get()) {
    if (SpriteReferences::instance) SpriteReferences::SetSprite(SpriteReferences::instance->tooltipBGSprite, *panel);
    SceneObject& object = panel->gameObject();
    object.SetSize({kSavingWidth, object.size().y});
    if (auto* layout = object.GetComponent<VerticalLayoutGroup>()) layout->padding.top = kSavingTopMargin;
  }
  // Only the newest saving dialog is tracked; an earlier one is not closed by this.
  lastSavingDialog = dialog;

  // The dialog may be closed or hidden before the delay runs out, so the timer holds a Ref and
  // checks it again.
  Ref<Dialog> saving(dialog);
  dialog->Invoke(SAVING_HINT_DELAY, [saving] {
    if (!saving || !saving->gameObject().activeInHierarchy() || !saving->contentText || !saving->backgroundImage)
      return;
    // Asked when the hint appears, not when the dialog opens; without the hook the hint offers a
    // retry.
    bool offline = PresentationSeams::canGoOffline && PresentationSeams::canGoOffline();
    saving->contentText->text +=
        offline ? "\n\n(If this doesn't work in 10 seconds, you will have the option to continue playing offline.)"
                : "\n\n(If this doesn't work in 10 seconds, you will have the option to retry.)";
    SceneObject& panel = saving->backgroundImage->gameObject();
    // The panel goes from 300 to 600 wide to take the longer text; its height is kept.
    panel.SetSize({kSavingWideWidth, panel.size().y});
  });
  return dialog;
}

Dialog* DialogManager::ShowNoOfflineSupportDialog(const std::string& message) {
  return Show("Offline", message + "\n\nRegistering is free and easy.", "Cancel", "Go Online", std::nullopt,
              std::nullopt, nullptr, true, [](Dialog* dialog) {
                // The callback runs for Cancel and the close button too, so the flag is what tells
                // "Go Online" apart.
                if (dialog->button2Pressed && PresentationSeams::goOnline) PresentationSeams::goOnline();
              });
}

void DialogManager::ShowGameStatsDialog(const std::string& title, const std::string& rewardMessage,
                                        const std::string& buttonLabel, int coinsWon, bool showRewardSelector,
                                        GameResult result, GameRewardType rewardType) {
  // Goes to the game layer directly, not through LiveLayer, so it does not depend on whether the
  // match is shown.
  SceneObject* object = runtime().Instantiate(gameStatsDialogTemplate, gameDialogsParent.Get(), false);
  GameStatsDialog* dialog = object->GetComponent<GameStatsDialog>();
  if (!dialog) LogError::Log("the statistics dialog template " + gameStatsDialogTemplate + " has no GameStatsDialog", true);
  dialog->Init(title, rewardMessage, buttonLabel, coinsWon, showRewardSelector, result, rewardType);
}

void DialogManager::ToggleReferenceSheet() {
  GameEngine* engine = GameEngine::instance;
  if (engine && engine->pauseDialog && engine->pauseDialog->gameObject().activeSelf()) engine->TogglePauseDialog();
  // A sheet made by this call counts as being shown, so the first toggle takes the showing branch
  // below.
  bool visible = true;
  if (_referenceSheet) {
    visible = !_referenceSheet->activeSelf();
    _referenceSheet->SetActive(visible);
  } else {
    _referenceSheet = runtime().Instantiate(referenceSheetTemplate, LiveLayer(), false);
    if (!_referenceSheet) return;
  }
  if (visible) {
    // The live layer may have changed since the sheet was made or last shown, for instance from
    // menu to match. Being the last sibling puts it over the dialogs already there.
    _referenceSheet->SetParent(LiveLayer(), false);
    _referenceSheet->SetAsLastSibling();
    if (MatchMetagame::instance) MatchMetagame::instance->HandleRulesViewed();
  } else if (!MatchShell::MatchShown() && PresentationSeams::rulesSheetClosed) {
    PresentationSeams::rulesSheetClosed();
  }
}

// Also false while the sheet itself is on but the layer holding it is hidden.
bool DialogManager::IsReferenceSheetShowing() const { return _referenceSheet && _referenceSheet->activeInHierarchy(); }

}  // namespace korvath
