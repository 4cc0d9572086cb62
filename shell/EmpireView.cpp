#include "shell/EmpireView.h"

#include "metagame/AllianceManager.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/SceneObject.h"
#include "shell/MainMenuManager.h"

namespace korvath {

void EmpireView::Load() {
  const bool offline = MainMenuManager::instance && MainMenuManager::instance->isOffline;
  if (offline && !statsViewOffline && statsViewParent && !statsViewOfflineTemplate.empty())
    statsViewOffline = runtime().Instantiate(statsViewOfflineTemplate, statsViewParent.Get());
  if (statsViewOffline) statsViewOffline->SetActive(offline);
  if (AllianceManager::instance) AllianceManager::instance->Load();
}

}  // namespace korvath
