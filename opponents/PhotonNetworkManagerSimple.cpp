/*
 * A pared-down room client that joins one test room named from testPassword and mostly logs the
 * service's other events. Start registers it for callbacks and connects; MPPlay and Rejoin call
 * JoinGame when the connection is ready and Connect when it is not. Reaching the master server
 * does not start a join here. _retryIndex and _retryTimer hold the state of a room search, and
 * StopRetry clears the timer before the client joins, leaves or disconnects.
 */
#include "opponents/PhotonNetworkManagerSimple.h"

#include <algorithm>

#include "opponents/PhotonNetworkManager.h"
#include "platform/runtime/Log.h"

namespace korvath {

// OnJoinRandomFailed uses only the length of the chosen table: 8 entries let seven failures pass
// before a room is created, 3 let two pass, and 1 creates a room at the first failure.
const std::vector<int> PhotonNetworkManagerSimple::THRESHOLDS_PER_RETRY_LOTS = {10, 10, 20, 20, 30, 30, 40, 40};
const std::vector<int> PhotonNetworkManagerSimple::THRESHOLDS_PER_RETRY_FEW = {10, 30, 1000};
const std::vector<int> PhotonNetworkManagerSimple::THRESHOLDS_PER_RETRY_NONE = {1000};
float PhotonNetworkManagerSimple::secondsBeforeFake = 20;
std::string PhotonNetworkManagerSimple::testPassword;

namespace {

using P = PhotonNetworkManager;
TypedLobby PublicLobby() { return TypedLobby{P::LOBBY_NAME, LobbyType::SqlLobby}; }

}  // namespace

void PhotonNetworkManagerSimple::Start() {
  if (!service) return;
  service->AddCallbackTarget(this);
  if (!service->offlineMode() && service->state() == ClientState::Disconnected) Connect();
}

void PhotonNetworkManagerSimple::OnDestroy() {
  StopRetry();
  if (service) service->RemoveCallbackTarget(this);
}

void PhotonNetworkManagerSimple::Update() {
  if (!service || _lastConnectionState == service->state()) return;
  _lastConnectionState = service->state();
  Log::Debug("<color=green>" + P::StateName(*_lastConnectionState) + "</color>");
}

const std::vector<int>& PhotonNetworkManagerSimple::GetThresholdsBasedOnUsage() const {
  // Rooms hold two players, so 30 rooms with 45 players leave 15 open seats and select the FEW
  // table; 50 or more select LOTS, and no service counts as no seats.
  int openSeats = service ? 2 * service->countOfRooms() - service->countOfPlayersInRooms() : 0;
  if (openSeats <= 0) return THRESHOLDS_PER_RETRY_NONE;
  if (openSeats < 50) return THRESHOLDS_PER_RETRY_FEW;
  return THRESHOLDS_PER_RETRY_LOTS;
}

void PhotonNetworkManagerSimple::Connect() {
  Log::Debug("Connecting online");
  if (!service) return;
  service->SetResendSettings(6, 3);
  service->Connect(P::GAME_VERSION);
}

void PhotonNetworkManagerSimple::MPPlay() {
  switchingToFakeGame = false;
  _retryIndex = 0;
  // A connection attempt already under way is left alone, but the search state above has been
  // reset by then.
  if (!service || service->IsConnecting()) return;
  if (service->IsConnectedAndReady()) JoinGame();
  else Connect();
}

void PhotonNetworkManagerSimple::Disconnect() {
  StopRetry();
  if (service) service->Disconnect();
}

void PhotonNetworkManagerSimple::ConnectOffline() {
  switchingToFakeGame = false;
  privateRoomName.clear();
  Disconnect();
  if (service) service->SetOfflineMode(true);
}

void PhotonNetworkManagerSimple::LeaveGame() {
  Log::Debug("leaving game");
  StopRetry();
  if (service) {
    // Player objects are destroyed while the client is still in the room, and only then is the
    // room left.
    service->DestroyPlayerObjects();
    if (service->inRoom()) service->LeaveRoom();
  }
  roomName.clear();
  privateRoomName.clear();
}

void PhotonNetworkManagerSimple::Rejoin() {
  Log::Debug("Rejoin");
  if (service && service->IsConnectedAndReady()) JoinGame();
  else Connect();
}

void PhotonNetworkManagerSimple::OnGameStarted() {
  if (service && service->inRoom() && !service->offlineMode()) {
    // C0 and C1 are the fields a public search filters on; they are rewritten and the room is
    // hidden so that new searches pass over a running match. Offline rooms are left as they are.
    service->SetRoomProperties({{"C0", P::STARTED_ROOM_CARDS}, {"C1", P::PUBLIC_ROOM_TAG}});
    service->SetRoomVisible(false);
  }
  StopRetry();
}

void PhotonNetworkManagerSimple::JoinGame() {
  // Overwrites whatever password was set, so JoinGame goes to the test room whatever was chosen
  // before.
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
  service->JoinOrCreateRoom(*name, P::PasswordRoomOptions(), TypedLobby{});
}

void PhotonNetworkManagerSimple::JoinGameAfterWaiting(float delay) {
  _retryTimer = Invoke(delay, [this] { _retryTimer = Continuation(); });
}

void PhotonNetworkManagerSimple::StopRetry() {
  if (_retryTimer.IsRunning()) {
    Log::Debug("Stopping retry");
    _retryTimer.Cancel();
  }
  _retryTimer = Continuation();
}

void PhotonNetworkManagerSimple::OnManualFailedToConnect(float) { Log::Debug("manual failed to connect "); }

void PhotonNetworkManagerSimple::OnConnectedToMaster() {
  Log::Debug("Connected to master");
  // Leaving a room can bring the client back here, so a pending switch closes the connection from
  // this event as well as from OnLeftRoom.
  if (switchingToFakeGame) Disconnect();
}

void PhotonNetworkManagerSimple::OnJoinRandomFailed(const std::string& message) {
  Log::Debug("join random failed: " + message);
  StopRetry();
  const std::vector<int>& thresholds = GetThresholdsBasedOnUsage();
  // _retryIndex is compared with the table for the present usage, so a search begun with many open
  // seats may move on to creating a room early once those seats have gone.
  if (_retryIndex < static_cast<int>(thresholds.size()) - 1) {
    ++_retryIndex;
    JoinGameAfterWaiting(P::WAIT_BEFORE_RETRYING_ROOM_SEARCH);
  } else if (service) {
    Log::Debug("Can't find a room that meets criteria, will create one!");
    service->CreateRoom("", P::PublicRoomOptions(P::PREVIEW_CARDS), PublicLobby());
  }
}

void PhotonNetworkManagerSimple::OnCreateRoomFailed(const std::string& message) {
  Log::Debug("create room failed: " + message);
}

void PhotonNetworkManagerSimple::OnJoinedRoom() {
  Log::Debug("OnJoinedRoom");
  if (service) roomName = service->roomName();
}

void PhotonNetworkManagerSimple::OnJoinRoomFailed(const std::string& message) {
  Log::Debug("Joined room failed " + message);
}

void PhotonNetworkManagerSimple::OnCreatedRoom() { Log::Debug("Created room " + (service ? service->roomName() : "")); }

void PhotonNetworkManagerSimple::OnPlayerEnteredRoom(int actorNumber) {
  Log::Debug("player " + std::to_string(actorNumber) + " connected");
}

void PhotonNetworkManagerSimple::OnPlayerLeftRoom(int actorNumber) {
  Log::Debug("player " + std::to_string(actorNumber) + " disconnected");
}

void PhotonNetworkManagerSimple::OnMasterClientSwitched(int) { Log::Debug("master client switched"); }

void PhotonNetworkManagerSimple::OnLeftRoom() {
  Log::Debug("Left room");
  if (switchingToFakeGame) Disconnect();
}

void PhotonNetworkManagerSimple::OnDisconnected(const std::string& cause) {
  Log::Debug("disconnected: " + cause);
  switchingToFakeGame = false;
}

void PhotonNetworkManagerSimple::OnConnectionFail(const std::string& cause) {
  Log::Debug("connection fail " + cause);
  StopRetry();
}

void PhotonNetworkManagerSimple::OnFailedToConnect(const std::string& cause) {
  Log::Debug("failed to connect " + cause);
  OnManualFailedToConnect(P::WAIT_BEFORE_RETRYING_RECONNECT);
}

}  // namespace korvath
