// The menu controller's side of a connection lost during a match: the loss marks, the rejoin
// attempts and the wait that shortens with each loss in the same match.
#include <algorithm>

#include "cards/Player.h"
#include "engine/GameEngine.h"
#include "engine/NetworkPlayer.h"
#include "opponents/RoomMatchmaker.h"
#include "platform/runtime/Log.h"
#include "presentation/DialogManager.h"
#include "services/MetricsManager.h"
#include "shell/MainMenuManager.h"

namespace korvath {
namespace {

constexpr int kShortestWait = 15;
constexpr int kWaitStep = 10;
constexpr float kFakeAttemptExtra = 4;  // a disguised game's attempt takes as long as a real one

// Value: the seconds the match has run; subcategory: the game type. Replays log none.
void GameMetric(const char* category) {
  GameEngine* engine = GameEngine::instance;
  MetricsManager* metrics = MetricsManager::instance;
  MainMenuManager* menu = MainMenuManager::instance;
  if (!engine || !metrics || (menu && menu->fromReplay)) return;
  int seconds = static_cast<int>(GameEngine::UnixTimestamp(true) - engine->_gameStartTime);
  metrics->LogUserMetric(category, seconds, std::to_string(metrics->GetGameType()), "");
}

}  // namespace

int MainMenuManager::ReconnectWaitSeconds(int waitsBefore) {
  return std::max(kShortestWait, RECONNECT_SECONDS_TOTAL - kWaitStep * waitsBefore);
}

void MainMenuManager::OnNetworkPlayerDestroyed(NetworkPlayer*) {
  if (!IsAlive()) return;  // the whole scene is going
  GameEngine* engine = GameEngine::instance;
  if (engine && engine->state != StateEnum::STATE_PREGAME && engine->state != StateEnum::STATE_POSTGAME &&
      gameCanvasVisible()) {
    Player* local = engine->GetLocalPlayer();
    Player* remote = engine->GetRemotePlayer();
    if (!local || !local->networkPlayer || isFakeMPGame) {
      if (!localPlayerDisconnected) {
        GameMetric("Disconnected");
        localPlayerDisconnected = true;
        if (RECONNECT) {
          Log::Debug("local player disconnected, start wait for reconnection");
          reconnectAttempts = 0;
          ReconnectAfter(0.5f);
          StartWaitingForReconnection();
        } else {
          HandleGameOver();
          if (DialogManager::instance)
            DialogManager::instance->Show("Lost Connection",
                                          "Lost connection to the server.  Please check your internet connection and "
                                          "try again.",
                                          "Okay", std::nullopt, std::nullopt, false, nullptr);
        }
      }
    } else if (remote && !remote->networkPlayer && !remotePlayerDisconnected && !engine->gameOver) {
      remotePlayerDisconnected = true;
      GameMetric("OpponentDisconnected");
      if (RECONNECT) {
        Log::Debug("remote player disconnected, start wait for reconnection");
        StartWaitingForReconnection();
      } else {
        remote->HandleLeaveGame();
      }
    }
  }
  RefreshUI();
  if (GameEngine::instance) GameEngine::instance->UpdateNetworkStatusMessage();
}

// One attempt: the room manager rejoins the match's room; the disguised game counts an attempt
// every few seconds while its uploads fail.
void MainMenuManager::ReconnectAfter(float seconds) {
  if (isFakeMPGame) {
    _reconnectAttempt = Invoke(seconds + kFakeAttemptExtra, [this] {
      if (!localPlayerDisconnected) return;
      ++reconnectAttempts;
      if (GameEngine::instance) GameEngine::instance->UpdateNetworkStatusMessage();
      ReconnectAfter(0);
    });
    return;
  }
  if (reconnectInProgress || !localPlayerDisconnected) return;
  reconnectInProgress = true;
  _reconnectAttempt = Invoke(seconds, [this] {
    Log::Debug("attempting reconnect");
    ++reconnectAttempts;
    if (roomMatchmaker) roomMatchmaker->Rejoin();
    if (GameEngine::instance) GameEngine::instance->UpdateNetworkStatusMessage();
  });
}

void MainMenuManager::StartWaitingForReconnection() {
  if (_reconnectWait.IsRunning()) return;
  reconnectSecondsLeft = ReconnectWaitSeconds(totalReconnectAttemptsThisGame);
  ++totalReconnectAttemptsThisGame;
  _reconnectWait = InvokeRepeating(1, 1, [this] { WaitForReconnection(); });
}

// A second of the wait: the count goes down until the marks clear, the opponent leaves or the
// time runs out.
void MainMenuManager::WaitForReconnection() {
  GameEngine* engine = GameEngine::instance;
  Player* remote = engine ? engine->GetRemotePlayer() : nullptr;
  if (connected()) {
    _reconnectWait.Cancel();
    return;
  }
  --reconnectSecondsLeft;
  if (engine) engine->UpdateNetworkStatusMessage();
  if (reconnectSecondsLeft > 0 && !(remote && remote->leftGame)) return;
  _reconnectWait.Cancel();
  reconnectInProgress = false;
  if (localPlayerDisconnected) {
    Log::Debug("Local player disconnected and ran out of time");
    HandleGameOver();
  } else if (remotePlayerDisconnected && remote && !remote->leftGame) {
    Log::Debug("Remote player disconnected and ran out of time");
    GameMetric("OpponentTimedout");
    remote->HandleLeaveGame();
  }
  localPlayerDisconnected = remotePlayerDisconnected = false;
  if (GameEngine::instance) GameEngine::instance->SetNetworkStatusMessage(std::nullopt, std::nullopt);
}

void MainMenuManager::OnPlayersReconnected() {
  if (remotePlayerDisconnected) GameMetric("OpponentReconnected");
  if (connected()) return;
  if (localPlayerDisconnected) GameMetric("Reconnected");
  localPlayerDisconnected = remotePlayerDisconnected = false;
  _reconnectAttempt.Cancel();
  if (GameEngine* engine = GameEngine::instance) {
    engine->UpdateNetworkStatusMessage();
    engine->UnpauseTimer();
  }
}

}  // namespace korvath
