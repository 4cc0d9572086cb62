#include "metagame/QuestsDialog.h"

#include "engine/LogError.h"
#include "metagame/QuestsView.h"
#include "platform/runtime/Runtime.h"

namespace korvath {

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
