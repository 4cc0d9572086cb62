/*
 * Drives the room service through connecting, joining one password room, marking a started match
 * and leaving. Start registers this object for the service's events; after that the operations
 * send requests and the On methods receive the results. MPPlay and Rejoin join at once when the
 * connection is ready; otherwise they at most open a connection, and OnConnectedToMaster does not
 * join by itself. A set switchingToFakeGame turns the connected and left-room events into a
 * disconnect, and OnDisconnected clears the flag.
 */
#include "opponents/TestRoomMatchmaker.h"

#include <algorithm>

#include "opponents/RoomMatchmaker.h"
#include "platform/runtime/Log.h"

namespace korvath {

// This class reads only the list lengths: a list of n entries gives n - 1 retries in
// OnJoinRandomFailed, so 7, 2 and 0 here.
const std::vector<int> TestRoomMatchmaker::THRESHOLDS_PER_RETRY_LOTS = {10, 10, 20, 20, 30, 30, 40, 40};
const std::vector<int> TestRoomMatchmaker::THRESHOLDS_PER_RETRY_FEW = {10, 30, 1000};
const std::vector<int> TestRoomMatchmaker::THRESHOLDS_PER_RETRY_NONE = {1000};
float TestRoomMatchmaker::secondsBeforeFake = 20;
std::string TestRoomMatchmaker::testPassword;

namespace {

using P = RoomMatchmaker;
TypedLobby PublicLobby() { return TypedLobby{P::LOBBY_NAME, LobbyType::SqlLobby}; }

}  // namespace

void TestRoomMatchmaker::Start() {
  if (!service) return;
  // Registered before connecting, so no event of that connection is missed.
  service->AddCallbackTarget(this);
  if (!service->offlineMode() && service->state() == ClientState::Disconnected) Connect();
}

void TestRoomMatchmaker::OnDestroy() {
  StopRetry();
  if (service) service->RemoveCallbackTarget(this);
}

void TestRoomMatchmaker::Update() {
  // The optional is empty at first, so the first update with a service logs its state; later ones
  // log only changes.
  if (!service || _lastConnectionState == service->state()) return;
  _lastConnectionState = service->state();
  Log::Debug("<color=green>" + P::StateName(*_lastConnectionState) + "</color>");
}

const std::vector<int>& TestRoomMatchmaker::GetThresholdsBasedOnUsage() const {
  // Counts two seats per room: 30 rooms holding 45 players leave 60 - 45 = 15, which picks the few
  // list. No service counts as no open seats.
  int openSeats = service ? 2 * service->countOfRooms() - service->countOfPlayersInRooms() : 0;
  if (openSeats <= 0) return THRESHOLDS_PER_RETRY_NONE;
  if (openSeats < 50) return THRESHOLDS_PER_RETRY_FEW;
  return THRESHOLDS_PER_RETRY_LOTS;
}

void TestRoomMatchmaker::Connect() {
  Log::Debug("Connecting online");
  if (!service) return;
  service->SetResendSettings(6, 3);
  service->Connect(P::GAME_VERSION);
}

void TestRoomMatchmaker::MPPlay() {
  switchingToFakeGame = false;
  _retryIndex = 0;
  if (!service || service->IsConnecting()) return;
  if (service->IsConnectedAndReady()) JoinGame();
  else Connect();
}

void TestRoomMatchmaker::Disconnect() {
  StopRetry();
  if (service) service->Disconnect();
}

void TestRoomMatchmaker::ConnectOffline() {
  switchingToFakeGame = false;
  privateRoomName.clear();
  Disconnect();
  if (service) service->SetOfflineMode(true);
}

void TestRoomMatchmaker::LeaveGame() {
  Log::Debug("leaving game");
  StopRetry();
  if (service) {
    // Player objects go first, before the room is left; LeaveRoom is requested only when the
    // client is in one.
    service->DestroyPlayerObjects();
    if (service->inRoom()) service->LeaveRoom();
  }
  roomName.clear();
  privateRoomName.clear();
}

void TestRoomMatchmaker::Rejoin() {
  Log::Debug("Rejoin");
  if (service && service->IsConnectedAndReady()) JoinGame();
  else Connect();
}

void TestRoomMatchmaker::OnGameStarted() {
  if (service && service->inRoom() && !service->offlineMode()) {
    // Offline rooms skip this. C0 is set to 1000 and C1 to 7, and the room is then hidden so that
    // it is no longer listed.
    service->SetRoomProperties({{"C0", P::STARTED_ROOM_CARDS}, {"C1", P::PUBLIC_ROOM_TAG}});
    service->SetRoomVisible(false);
  }
  StopRetry();
}

void TestRoomMatchmaker::JoinGame() {
  // Copied on every join, because LeaveGame and ConnectOffline clear it.
  privateRoomName = testPassword;
  StopRetry();
  if (!service) return;
  // Always the password branch: the test room, named from the password like every friend room.
  std::optional<std::string> name = P::PasswordRoomName(privateRoomName);
  if (!name) {
    Log::Debug("no test room password is configured");
    return;
  }
  Log::Debug("Try to join password room");
  // The first client creates the room and later ones enter it, so the order of arrival does not
  // matter.
  service->JoinOrCreateRoom(*name, P::PasswordRoomOptions(), TypedLobby{});
}

void TestRoomMatchmaker::JoinGameAfterWaiting(float delay) {
  _retryTimer = Invoke(delay, [this] { _retryTimer = Continuation(); });
}

void TestRoomMatchmaker::StopRetry() {
  if (_retryTimer.IsRunning()) {
    Log::Debug("Stopping retry");
    _retryTimer.Cancel();
  }
  _retryTimer = Continuation();
}

void TestRoomMatchmaker::OnManualFailedToConnect(float) { Log::Debug("manual failed to connect "); }

void TestRoomMatchmaker::OnConnectedToMaster() {
  Log::Debug("Connected to master");
  if (switchingToFakeGame) Disconnect();
}

void TestRoomMatchmaker::OnJoinRandomFailed(const std::string& message) {
  Log::Debug("join random failed: " + message);
  StopRetry();
  const std::vector<int>& thresholds = GetThresholdsBasedOnUsage();
  // With the few list, the first two failures raise the index to 1 and 2, and the third creates a
  // room. The list is chosen again at each failure, so changed usage can alter how many retries
  // remain.
  if (_retryIndex < static_cast<int>(thresholds.size()) - 1) {
    ++_retryIndex;
    JoinGameAfterWaiting(P::WAIT_BEFORE_RETRYING_ROOM_SEARCH);
  } else if (service) {
    Log::Debug("Can't find a room that meets criteria, will create one!");
    service->CreateRoom("", P::PublicRoomOptions(P::PREVIEW_CARDS), PublicLobby());
  }
}

void TestRoomMatchmaker::OnCreateRoomFailed(const std::string& message) {
  Log::Debug("create room failed: " + message);
}

void TestRoomMatchmaker::OnJoinedRoom() {
  Log::Debug("OnJoinedRoom");
  // Kept through a disconnect; LeaveGame clears it.
  if (service) roomName = service->roomName();
}

void TestRoomMatchmaker::OnJoinRoomFailed(const std::string& message) {
  Log::Debug("Joined room failed " + message);
}

void TestRoomMatchmaker::OnCreatedRoom() { Log::Debug("Created room " + (service ? service->roomName() : "")); }

void TestRoomMatchmaker::OnPlayerEnteredRoom(int actorNumber) {
  Log::Debug("player " + std::to_string(actorNumber) + " connected");
}

void TestRoomMatchmaker::OnPlayerLeftRoom(int actorNumber) {
  Log::Debug("player " + std::to_string(actorNumber) + " disconnected");
}

void TestRoomMatchmaker::OnMasterClientSwitched(int) { Log::Debug("master client switched"); }

void TestRoomMatchmaker::OnLeftRoom() {
  Log::Debug("Left room");
  if (switchingToFakeGame) Disconnect();
}

void TestRoomMatchmaker::OnDisconnected(const std::string& cause) {
  Log::Debug("disconnected: " + cause);
  switchingToFakeGame = false;
}

void TestRoomMatchmaker::OnConnectionFail(const std::string& cause) {
  Log::Debug("connection fail " + cause);
  StopRetry();
}

void TestRoomMatchmaker::OnFailedToConnect(const std::string& cause) {
  Log::Debug("failed to connect " + cause);
  OnManualFailedToConnect(P::WAIT_BEFORE_RETRYING_RECONNECT);
}

}  // namespace korvath
