#include "shell/MainMenuManager.h"

#include <algorithm>

#include "cards/Player.h"
#include "engine/GameEngine.h"
#include "metagame/LocalStorageManager.h"
#include "opponents/AIPlayer.h"
#include "opponents/PhotonNetworkManager.h"
#include "platform/network/IRoomService.h"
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

void MainMenuManager::SetupForOfflineGame() {
  attemptingToPlay = true;
  isOfflineGame = true;
  if (photonNetworkManager) photonNetworkManager->ConnectOffline();
}

void MainMenuManager::FakeMP() {
  SetupForOfflineGame();
  isFakeMPGame = true;
  if (GameEngine::instance)
    if (Player* second = GameEngine::instance->GetPlayerByLocation(1))
      second->AddAI(newUserAdjustor.GetFakeMPDifficulty(), std::nullopt);
  RefreshUI();
}

void MainMenuManager::ReconnectAfter(float seconds) {
  if (isFakeMPGame || reconnectInProgress || !localPlayerDisconnected) return;
  if (reconnectAttempts >= MAX_RECONNECT_ATTEMPTS) {
    Log::Debug("giving up reconnecting after " + std::to_string(reconnectAttempts) + " attempts");
    return;
  }
  reconnectInProgress = true;
  reconnectSecondsLeft = static_cast<int>(seconds);
  Invoke(seconds, [this] {
    Log::Debug("attempting reconnect");
    ++reconnectAttempts;
    if (photonNetworkManager) photonNetworkManager->Rejoin();
  });
}

void MainMenuManager::RefreshUI() {
  PhotonNetworkManager* rooms = photonNetworkManager.Get();
  IRoomService* service = rooms ? rooms->service : nullptr;
  std::string wait = "\n\nAverage wait time: " + std::to_string(rooms ? rooms->avgWaitTimeGuess : 0) + " seconds";
  bool privateGame = rooms && !rooms->privateRoomName.empty();
  if (!service || isOfflineGame) matchmakingStatus = "";
  else if (rooms->switchingToFakeGame) matchmakingStatus = "Waiting for an opponent..." + wait;
  else if (service->IsConnectedAndReady() && !attemptingToPlay) matchmakingStatus = "";
  else if (service->IsConnectedAndReady() && service->inRoom())
    matchmakingStatus = gameCanvasVisible() ? "" : privateGame ? "Waiting for friend..." : "Waiting for an opponent..." + wait;
  else if (service->IsConnectedAndReady())
    matchmakingStatus = privateGame ? "Looking for friend room..." : "Looking for a match..." + wait;
  else if (attemptingToPlay) matchmakingStatus = "Connecting to server...\n\n ";
  else matchmakingStatus = "";
}

void MainMenuManager::OnGameStarted() {
  attemptingToPlay = false;
  localPlayerDisconnected = remotePlayerDisconnected = false;
  if (photonNetworkManager) photonNetworkManager->OnGameStarted();
}

void MainMenuManager::OnNetworkPlayerDestroyed(NetworkPlayer*) {
  GameEngine* engine = GameEngine::instance;
  bool running = engine && engine->state != StateEnum::STATE_PREGAME && engine->state != StateEnum::STATE_POSTGAME;
  if (running && gameCanvasVisible() && !isOfflineGame) {
    Player* local = engine->GetLocalPlayer();
    Player* remote = engine->GetRemotePlayer();
    if ((local && !local->GetNetworkPlayer()) || isFakeMPGame) {
      if (!localPlayerDisconnected) {
        localPlayerDisconnected = true;
        if (MetricsManager::instance) MetricsManager::instance->LogUserMetric("Disconnected", 0, "", "");
        if (RECONNECT) ReconnectAfter(0);
      }
    } else if (remote && !remote->GetNetworkPlayer() && !remotePlayerDisconnected) {
      remotePlayerDisconnected = true;
      if (MetricsManager::instance) MetricsManager::instance->LogUserMetric("OpponentDisconnected", 0, "", "");
      Ref<Player> waitingFor(remote);
      Invoke(SECONDS_TO_WAIT_FOR_OPPONENT, [this, waitingFor] {
        GameEngine* e = GameEngine::instance;
        bool over = !e || e->state == StateEnum::STATE_POSTGAME;
        if (remotePlayerDisconnected && waitingFor && !over) waitingFor->HandleLeaveGame();
      });
    }
    if (engine) engine->RefreshUI();
  }
  RefreshUI();
}

void MainMenuManager::OnPlayersReconnected() {
  if (MetricsManager::instance) {
    if (remotePlayerDisconnected) MetricsManager::instance->LogUserMetric("OpponentReconnected", 0, "", "");
    if (localPlayerDisconnected) MetricsManager::instance->LogUserMetric("Reconnected", 0, "", "");
  }
  localPlayerDisconnected = remotePlayerDisconnected = false;
  reconnectAttempts = 0;
  if (GameEngine::instance) {
    GameEngine::instance->RefreshUI();
    GameEngine::instance->UnpauseTimer();
  }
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
