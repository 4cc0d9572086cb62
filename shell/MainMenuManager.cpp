#include "shell/MainMenuManager.h"

#include "platform/ui/Canvas.h"
#include "services/MetricsManager.h"

namespace korvath {


MainMenuManager::MainMenuManager() { instance = this; }

MainMenuManager::~MainMenuManager() {
  if (instance == this) instance = nullptr;
}

bool MainMenuManager::gameCanvasVisible() const { return gameCanvas && gameCanvas->isActiveAndEnabled(); }

bool MainMenuManager::isTimedGame() const {
  if (!MetricsManager::instance) return false;
  int type = MetricsManager::instance->GetGameType();
  return type == MetricsManager::GAME_TYPE_MATCH_MP || type == MetricsManager::GAME_TYPE_FAKE_MP;
}

}  // namespace korvath
