#include "metagame/QuestsDialog.h"

#include "metagame/QuestManager.h"
#include "metagame/QuestsView.h"
#include "platform/runtime/Runtime.h"
#include "presentation/DialogManager.h"
#include "services/LogError.h"

namespace korvath {

QuestsDialog* QuestsDialog::Get() {
  SceneObject* layer = DialogManager::instance ? DialogManager::instance->LiveLayer() : nullptr;
  return layer ? layer->GetComponentInChildren<QuestsDialog>(true) : nullptr;
}

QuestsDialog* QuestsDialog::Show(std::function<void()> onComplete) {
  if (!DialogManager::instance) LogError::Log("the quests dialog needs the dialog manager", true);
  QuestsDialog* dialog = Get();
  if (!dialog) {
    SceneObject* made = DialogManager::instance->runtime().Instantiate(TEMPLATE, DialogManager::instance->LiveLayer());
    dialog = made->GetComponent<QuestsDialog>();
    if (!dialog) LogError::Log("the quests dialog template has no QuestsDialog", true);
  }
  dialog->gameObject().SetActive(true);
  if (onComplete) dialog->onComplete = std::move(onComplete);
  dialog->Load();
  return dialog;
}

void QuestsDialog::ShowIfQuestsChanged(std::function<void()> onComplete) {
  QuestManager* quests = QuestManager::instance;
  if (quests && DialogManager::instance) {
    quests->CheckAndRefillQuests();
    if (quests->GetCurrentStateKey() != QuestsView::lastSeenQuestsStateKey()) {
      Show(std::move(onComplete));
      return;
    }
  }
  if (onComplete) onComplete();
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
  std::function<void()> done = std::move(onComplete);
  onComplete = nullptr;
  if (done) done();
}

}  // namespace korvath
