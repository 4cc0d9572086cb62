#include "shell/MainMenuManager.h"

#include <algorithm>

#include "cards/Player.h"
#include "engine/GameEngine.h"
#include "metagame/LocalStorageManager.h"
#include "opponents/AIPlayer.h"
#include "platform/runtime/Log.h"
#include "platform/ui/Canvas.h"
#include "services/MetricsManager.h"

namespace korvath {


MainMenuManager::MainMenuManager() { instance = this; }

MainMenuManager::~MainMenuManager() {
  if (instance == this) instance = nullptr;
}

// Offline, the profile is the local save's.
void MainMenuManager::GoOffline() {
  user.loaded = false;
  isOffline = true;
  Log::Debug("MainMenuManager GoOffline");
  if (LocalStorageManager::instance) LocalStorageManager::instance->LoadIntoUser(user);
}

bool MainMenuManager::gameCanvasVisible() const { return gameCanvas && gameCanvas->isActiveAndEnabled(); }

bool MainMenuManager::aiOnlyGame() const {
  GameEngine* engine = GameEngine::instance;
  if (!engine) return false;
  PlayerList players = engine->orderedPlayers();
  return players.size() == 2 &&
         std::all_of(players.begin(), players.end(), [](Player* player) { return player->GetComponent<AIPlayer>(); });
}

bool MainMenuManager::isTimedGame() const {
  if (!MetricsManager::instance) return false;
  int type = MetricsManager::instance->GetGameType();
  return type == MetricsManager::GAME_TYPE_MATCH_MP || type == MetricsManager::GAME_TYPE_FAKE_MP;
}

void MainMenuManager::HandlePlavoraAuthentication(const std::string& userId, const std::string& authToken) {
  if (userId.empty() || authToken.empty()) {
    Log::Debug("MainMenuManager HandlePlavoraAuthentication userID or authToken is null");
    return;
  }
  // The backend's portal login verifies the token; until the login road lands only the id is noted.
  Log::Debug("MainMenuManager HandlePlavoraAuthentication userID: " + userId);
}

}  // namespace korvath
