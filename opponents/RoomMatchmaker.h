#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/network/IRoomService.h"
#include "platform/network/RoomServiceCallbacks.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace korvath {

class MainMenuManager;

// The room manager: connects to the room service, finds an online opponent with a collection of
// about the player's size (widening the margin step by step, then creating a public room), meets
// a friend in a room named from a shared password, starts the disguised computer game when
// nobody joins in time, rejoins after a drop, and puts the service into offline mode for every
// one-device match, whose local room is joined the same way. It holds no match state: the
// networked players carry the match.
class RoomMatchmaker : public Component, public RoomServiceCallbacks {
 public:
  static const char* const LOBBY_NAME;
  static const char* const GAME_VERSION;
  static const std::vector<int> THRESHOLDS_PER_RETRY_LOTS;
  static const std::vector<int> THRESHOLDS_PER_RETRY_FEW;
  static const std::vector<int> THRESHOLDS_PER_RETRY_NONE;
  static float secondsBeforeFake;  // replaced by the backend's "aiTime" after login
  static constexpr float WAIT_BEFORE_RETRYING_ROOM_SEARCH = 3.0f;
  static constexpr float WAIT_BEFORE_RETRYING_RECONNECT = 2.0f;
  static constexpr float SECONDS_TO_WAIT_FOR_RECONNECT_TO_WORK = 10.0f;
  static constexpr float SECONDS_TO_WAIT_FOR_SELF_HEARTBEAT = 5.0f;
  static constexpr int MAX_ROOM_CREATION_RETRIES = 2;  // then the search falls back
  static constexpr size_t MIN_PASSWORD_CHARS = 4;
  static constexpr int PUBLIC_ROOM_TAG = 7;        // "C1" of every room this game makes
  static constexpr int PASSWORD_ROOM_CARDS = 2000;  // "C0" of a password room
  static constexpr int STARTED_ROOM_CARDS = 1000;   // "C0" once the match has started
  static constexpr int PREVIEW_CARDS = 9000;        // "C0" and both filter bounds in a preview build
  static bool previewBuild;
  // The key of the friend rooms' names: every client of one service must share it.
  static std::string roomNameKey;

  IRoomService* service = nullptr;  // set on the scene before the first frame
  Ref<MainMenuManager> shell;       // the scene's shell; none: MainMenuManager::instance

  std::string roomName;         // the room this client is in, or was in before a drop
  std::string privateRoomName;  // the password of a private game; "" for a public search
  int avgWaitTimeGuess = 0;     // the wait shown to the player, filled at the first search
  bool switchingToFakeGame = false;

  void Start() override;
  void OnDestroy() override;
  void Update() override;

  // Operations of the shell.
  void Connect();
  void MPPlay();
  void Disconnect();
  void ConnectOffline();
  void LeaveGame();
  void Rejoin();
  void OnGameStarted();

  // The room a password meets: a keyed hash of the password, so neither the server nor the room
  // list ever sees it. None for a password that is empty or shorter than MIN_PASSWORD_CHARS.
  static std::optional<std::string> PasswordRoomName(const std::string& password);
  static bool AcceptsPassword(const std::string& password) { return password.size() >= MIN_PASSWORD_CHARS; }
  // "C0 >= lower AND C0 <= upper AND C1 = 7" for cards unlocked cards and margin threshold.
  static std::string SearchFilter(int cards, int threshold);
  static const std::vector<int>& ThresholdsForOpenSeats(int openSeats);
  static RoomOptions PublicRoomOptions(int cards);
  static RoomOptions PasswordRoomOptions();
  static std::string StateName(ClientState state);

  const std::vector<int>& GetThresholdsBasedOnUsage() const;
  int retryIndex() const { return _retryIndex; }
  bool retryPending() const { return _retryTimer.IsRunning(); }
  bool fakeGamePending() const { return _fakeGameTimer.IsRunning(); }

  // Events of the room service.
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
  void CreatePublicRoom();
  void JoinGameAfterWaiting(float delay);
  void StartFakeGameAfterWaiting(float delay);
  void StopRetry();
  void StopFakeGameTimer();
  void OnManualFailedToConnect(float retrySeconds);
  void GiveUpSearch(const std::string& why);
  int UnlockedCards() const;
  MainMenuManager* Shell() const;
  void RefreshShell() const;

  int _retryIndex = 0;
  Continuation _retryTimer;
  Continuation _fakeGameTimer;
  std::optional<ClientState> _lastConnectionState;
  int _creationFailures = 0;  // rooms that could not be made or joined in this search
};

}  // namespace korvath
