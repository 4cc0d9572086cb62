#include "services/MetricsManager.h"

#include "cards/Player.h"
#include "engine/GameEngine.h"
#include "opponents/AIPlayer.h"
#include "opponents/PhotonNetworkManager.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/SceneObject.h"
#include "scripted/CampaignLevel.h"
#include "scripted/TutorialManager.h"
#include "shell/MainMenuManager.h"

namespace korvath {

MetricsManager::MetricsManager() { instance = this; }

MetricsManager::~MetricsManager() {
  if (instance == this) instance = nullptr;
}

void MetricsManager::LogUserMetric(const std::string& category, int value, const std::string& sc,
                                   const std::string& /*ssc*/) {
  if (MainMenuManager::instance && MainMenuManager::instance->fromReplay) return;
  // Queueing, the upload to the backend and to analytics, and the session land with the backend client.
  Log::Debug("LogUserMetric " + category + " " + sc + " " + std::to_string(value));
}

int MetricsManager::GetGameType() const {
  if (TutorialManager::instance && TutorialManager::instance->inTutorial()) return GAME_TYPE_TUTORIAL;
  const MainMenuManager* menu = MainMenuManager::instance;
  if (menu && menu->isLocalFriendGame) return GAME_TYPE_FRIEND_MP_LOCAL;
  if (menu && (!menu->isOfflineGame || menu->isFakeMPGame)) {
    if (menu->isFakeMPGame) return GAME_TYPE_FAKE_MP;
    bool privateRoom = menu->photonNetworkManager && !menu->photonNetworkManager->privateRoomName.empty();
    return privateRoom ? GAME_TYPE_FRIEND_MP : GAME_TYPE_MATCH_MP;
  }
  GameEngine* engine = GameEngine::instance;
  if (engine && engine->campaignLevel) return GAME_TYPE_CAMPAIGN;
  Player* second = engine ? engine->netPlayer1() : nullptr;
  AIPlayer* ai = second ? second->GetComponent<AIPlayer>() : nullptr;
  return ai && ai->difficulty == 0.4f ? GAME_TYPE_SOLO_NORMAL : GAME_TYPE_SOLO_HARD;
}

std::string MetricsManager::GetGameLevelID() const {
  if (GetGameType() != GAME_TYPE_CAMPAIGN) return "";
  return GameEngine::instance->campaignLevel->levelID;
}

}  // namespace korvath
