/*
 * Opens the quests dialog, loads it and reports back when it closes. Show activates the kept
 * dialog on top of its siblings, stores the callback and calls Load, which makes the quests view
 * once and reuses it afterwards.
 */
#include "metagame/QuestsDialog.h"

#include "engine/LogError.h"
#include "metagame/QuestsView.h"
#include "platform/runtime/Runtime.h"
#include "presentation/DialogManager.h"

namespace korvath {

void QuestsDialog::Show(std::function<void()> onComplete) {
  DialogManager* dialogs = DialogManager::instance;
  if (!dialogs) return;
  QuestsDialog* dialog = dialogs->KeptDialog<QuestsDialog>(TEMPLATE, dialogs->LiveLayer());
  if (!dialog) LogError::Log(std::string("the quests dialog template ") + TEMPLATE + " has no QuestsDialog", true);
  SceneObject& object = dialog->gameObject();
  object.SetParent(dialogs->LiveLayer(), false);
  object.SetAsLastSibling();
  object.SetActive(true);
  // Without a new callback, one still waiting from an earlier Show stays in place.
  if (onComplete) dialog->onComplete = std::move(onComplete);
  dialog->Load();
}

QuestsDialog* QuestsDialog::Find() {
  return DialogManager::instance ? DialogManager::instance->FindKeptDialog<QuestsDialog>(TEMPLATE) : nullptr;
}

void QuestsDialog::Load() {
  if (!questsView) {
    SceneObject* view = runtime().Instantiate(questsViewTemplate, questsViewParent.Get());
    questsView = view->GetComponent<QuestsView>();
    if (!questsView) LogError::Log("the quests view template has no QuestsView", true);
  }
  questsView->Load();
}

void QuestsDialog::Close() {
  gameObject().SetActive(false);
  // Moved out and cleared before the call, so a callback that shows the dialog again can store a
  // new one without losing it here.
  std::function<void()> done = std::move(onComplete);
  onComplete = nullptr;
  if (done) done();
}

}  // namespace korvath
