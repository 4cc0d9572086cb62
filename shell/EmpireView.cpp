/*
 * Builds the view's panels when they are first needed and loads them again at later visits. The
 * quests load in both modes; the offline flag then picks the live statistics or the offline panel
 * and hides the other if it exists, so a change of mode between two visits swaps them.
 */
#include "shell/EmpireView.h"

#include "metagame/AllianceManager.h"
#include "metagame/QuestsView.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/SceneObject.h"
#include "shell/MainMenuManager.h"
#include "shell/StatsView.h"

namespace korvath {
namespace {

// Gives null for an empty template name, a missing parent or a template without a T, so callers
// check the result before using it.
template <class T>
T* Make(Runtime& runtime, const std::string& name, const Ref<SceneObject>& parent) {
  if (name.empty() || !parent) return nullptr;
  SceneObject* made = runtime.Instantiate(name, parent.Get());
  return made ? made->GetComponent<T>() : nullptr;
}

}  // namespace

void EmpireView::Load() {
  if (!questsView) questsView = Make<QuestsView>(runtime(), questsViewTemplate, questsViewParent);
  if (QuestsView* quests = questsView.Get()) quests->Load();

  const bool offline = MainMenuManager::instance && MainMenuManager::instance->isOffline;
  // Offline, the live statistics are neither created nor loaded, only hidden.
  if (offline) {
    if (!statsViewOffline && statsViewParent && !statsViewOfflineTemplate.empty())
      statsViewOffline = runtime().Instantiate(statsViewOfflineTemplate, statsViewParent.Get());
    if (statsViewOffline) statsViewOffline->SetActive(true);
    if (statsView) statsView->gameObject().SetActive(false);
  } else {
    if (!statsView) statsView = Make<StatsView>(runtime(), statsViewTemplate, statsViewParent);
    if (StatsView* stats = statsView.Get()) {
      stats->gameObject().SetActive(true);
      stats->Load();
    }
    if (statsViewOffline) statsViewOffline->SetActive(false);
  }
  if (AllianceManager::instance) AllianceManager::instance->Load();
}

}  // namespace korvath
