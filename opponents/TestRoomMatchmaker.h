#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/network/IRoomService.h"
#include "platform/network/RoomServiceCallbacks.h"
#include "platform/runtime/Component.h"

namespace korvath {

// The reduced twin of RoomMatchmaker: the same lobby, properties and filters, always into
// the one private test room, without the shell, the disguised game, networked players or rejoin.
// No road of the game makes it. Its password is a setting of the test configuration, never in
// the source; without one it joins nothing.
class TestRoomMatchmaker : public Component, public RoomServiceCallbacks {
 public:
  static const std::vector<int> THRESHOLDS_PER_RETRY_LOTS;
  static const std::vector<int> THRESHOLDS_PER_RETRY_FEW;
  static const std::vector<int> THRESHOLDS_PER_RETRY_NONE;
  static float secondsBeforeFake;
  static std::string testPassword;

  IRoomService* service = nullptr;
  std::string roomName;
  std::string privateRoomName;
  int avgWaitTimeGuess = 0;
  bool switchingToFakeGame = false;

  void Start() override;
  void OnDestroy() override;
  void Update() override;

  void Connect();
  void MPPlay();
  void Disconnect();
  void ConnectOffline();
  void LeaveGame();
  void Rejoin();
  void OnGameStarted();

  const std::vector<int>& GetThresholdsBasedOnUsage() const;

  void OnConnectedToMaster() override;
  void OnJoinRandomFailed(const std::string& message) override;
  void OnCreateRoomFailed(const std::string& message) override;
  void OnJoinedRoom() override;
  void OnJoinRoomFailed(const std::string& message) override;
  void OnCreatedRoom() override;
  void OnPlayerEnteredRoom(int actorNumber) override;
  void OnPlayerLeftRoom(int actorNumber) override;
  void OnMasterClientSwitched(int masterActorNumber) override;
  void OnLeftRoom() override;
  void OnDisconnected(const std::string& cause) override;
  void OnConnectionFail(const std::string& cause) override;
  void OnFailedToConnect(const std::string& cause) override;

 private:
  void JoinGame();
  void JoinGameAfterWaiting(float delay);
  void StopRetry();
  void OnManualFailedToConnect(float retrySeconds);

  int _retryIndex = 0;
  Continuation _retryTimer;
  std::optional<ClientState> _lastConnectionState;
};

}  // namespace korvath
