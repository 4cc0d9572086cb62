/*
 * Turns the manager's ordered tutorials into buttons once, then works out afresh at each showing
 * which of them are locked, next or done for the menu's user. Show fetches the kept dialog,
 * activates it and calls RefreshUI, which fills tutorialForButton through AddTutorial and then
 * gives each button one of three marks. The click handlers all go through Close, which merely
 * deactivates the object, so the same dialog and buttons serve the next Show.
 */
#include "scripted/TutorialDialog.h"

#include "cards/Card.h"
#include "cards/Stat.h"
#include "engine/LogError.h"
#include "metagame/ProfileBackend.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "presentation/DialogManager.h"
#include "presentation/FilterButton.h"
#include "presentation/SpriteReferences.h"
#include "scripted/TutorialManager.h"
#include "shell/MainMenuManager.h"

namespace korvath {
namespace {

constexpr const char* kNoNewUserScreen = "NoShowNewUserScreen";

void DropCoins(Stat* coinsStat) {
  if (coinsStat) coinsStat->Release();
}

// Reactivates the icon first, because SetCoins may have hidden its object in an earlier refresh,
// and drops the coins that stood in its place.
void ShowMark(FilterButton& button, const char* sprite, Stat* coinsStat) {
  if (Image* icon = button.icon.Get()) {
    icon->gameObject().SetActive(true);
    SpriteReferences::SetSprite(sprite, *icon);
    icon->SetEnabled(true);
  }
  DropCoins(coinsStat);
}

}  // namespace

TutorialDialog* TutorialDialog::Show() {
  DialogManager* dialogs = DialogManager::instance;
  if (!dialogs) return nullptr;
  TutorialDialog* dialog = dialogs->KeptDialog<TutorialDialog>(TEMPLATE, dialogs->dialogsParent.Get());
  if (!dialog) LogError::Log(std::string("the tutorial dialog template ") + TEMPLATE + " has no TutorialDialog", true);
  SceneObject& object = dialog->gameObject();
  object.SetActive(true);
  object.SetAsLastSibling();
  dialog->RefreshUI();
  return dialog;
}

TutorialDialog* TutorialDialog::Find() {
  return DialogManager::instance ? DialogManager::instance->FindKeptDialog<TutorialDialog>(TEMPLATE) : nullptr;
}

bool TutorialDialog::IsShowing() {
  TutorialDialog* dialog = Find();
  // A closed dialog is kept and still found, so only its active state tells whether it is on
  // screen.
  return dialog && dialog->gameObject().activeInHierarchy();
}

void TutorialDialog::AddTutorial(Tutorial& tutorial) {
  SceneObject* object = runtime().Instantiate(buttonTemplate, buttonContainer.Get());
  Button* button = object ? object->GetComponentInChildren<Button>(true) : nullptr;
  if (!button) return;
  tutorialForButton.emplace_back(button, &tutorial);
  if (Text* label = object->GetComponentInChildren<Text>(true)) label->text = tutorial.name;
  // The listener can outlive the dialog, hence the Ref. The raw tutorial pointer relies on the
  // manager, which owns the tutorials, living as long as the button can be clicked.
  Ref<TutorialDialog> self(this);
  Tutorial* chosen = &tutorial;
  button->onClick.AddListener([self, chosen] {
    if (self) self->HandleButtonClick(*chosen);
  });
}

void TutorialDialog::RefreshUI() {
  // The flag is set only once a manager exists, so a showing before that leaves the buttons to a
  // later refresh.
  if (!_buttonsAdded && TutorialManager::instance) {
    _buttonsAdded = true;
    for (const auto& tutorial : TutorialManager::instance->orderedTutorials) AddTutorial(*tutorial);
  }
  MainMenuManager* menu = MainMenuManager::instance;
  // Without a menu there is no next tutorial and nothing counts as completed, so every button ends
  // up locked.
  Tutorial* next = menu ? menu->user.GetNextTutorialToComplete() : nullptr;
  for (auto& [button, tutorial] : tutorialForButton) {
    if (!button) continue;
    FilterButton* filter = button->gameObject().GetComponentInChildren<FilterButton>(true);
    if (!filter) continue;
    Stat* coins = button->gameObject().GetComponentInChildren<Stat>(false);
    bool completed = menu && menu->user.CompletedTutorial(tutorial->id);
    // With the first tutorial completed and the second one next, the first gets a check, the
    // second its coins and the third a lock.
    bool clickable = tutorial == next || completed;
    button->SetInteractable(clickable);
    if (!clickable)
      SetLocked(*filter, coins);
    else if (tutorial == next)
      SetCoins(*filter, coins);
    else
      SetCheck(*filter, coins);
  }
}

// The coins go under the icon's parent because the icon's own object is switched off. A stat
// already there is kept, so repeated refreshes do not stack coins.
void TutorialDialog::SetCoins(FilterButton& button, Stat* coinsStat) {
  Image* icon = button.icon.Get();
  if (!icon) return;
  icon->gameObject().SetActive(false);
  if (!coinsStat)
    Stat::AddStat(icon->gameObject().parent(), TutorialManager::REWARD_COINS, "COINS", std::nullopt, "",
                  StatSize::SIZE_CARD_STAT);
}

void TutorialDialog::SetCheck(FilterButton& button, Stat* coinsStat) { ShowMark(button, "check", coinsStat); }

void TutorialDialog::SetLocked(FilterButton& button, Stat* coinsStat) { ShowMark(button, "lockIcon", coinsStat); }

void TutorialDialog::HandleButtonClick(Tutorial& tutorial) {
  if (MainMenuManager::instance) MainMenuManager::instance->StartTutorial(tutorial.id);
  Close();
}

void TutorialDialog::HandleRulesheetButtonClick() {
  if (DialogManager::instance) DialogManager::instance->ToggleReferenceSheet();
  Close();
}

void TutorialDialog::HandleVideoButtonClick() {
  Close();
  if (launchTutorialVideo) launchTutorialVideo();
}

void TutorialDialog::HandleCloseButtonClick() {
  Close();
  MainMenuManager* menu = MainMenuManager::instance;
  // Only this way of closing sets the flag and runs afterClose; the rules and video buttons do
  // neither.
  if (menu && !menu->user.HasFlag(kNoNewUserScreen) && ProfileBackend::instance)
    ProfileBackend::instance->AddFlag(kNoNewUserScreen, nullptr, false);
  if (afterClose) afterClose();
}

void TutorialDialog::Close() { gameObject().SetActive(false); }

}  // namespace korvath
