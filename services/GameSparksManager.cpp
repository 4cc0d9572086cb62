#include "services/GameSparksManager.h"

#include "shell/MainMenuManager.h"

namespace korvath {

GameSparksManager::GameSparksManager() { instance = this; }

GameSparksManager::~GameSparksManager() {
  if (instance == this) instance = nullptr;
}

void GameSparksManager::SetTutorialCompleted(const std::string& tutorialID, std::function<void(bool)> onComplete) {
  MainMenuManager* menu = MainMenuManager::instance;
  if (!menu) {
    if (onComplete) onComplete(false);
    return;
  }
  // Until the connection to the backend exists, every request takes its offline road: the
  // tutorial is booked in the profile (the local save and the shell refresh come with them).
  if (!menu->user.CompletedTutorial(tutorialID)) menu->user.tutorialsCompleted.push_back(tutorialID);
  if (onComplete) onComplete(true);
}

}  // namespace korvath
