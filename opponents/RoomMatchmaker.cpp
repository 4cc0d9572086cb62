/*
 * Finds an opponent through the room service, and turns to the disguised computer game when no
 * human comes. MPPlay connects if needed, and JoinGame then picks a friend room, a public search
 * or a return to the last room from privateRoomName, roomName and the menu's flags. Failed public
 * searches widen the card range until CreatePublicRoom makes a room, where a timer waits for a
 * second player. The switch to the computer runs across callbacks: switchingToFakeGame is set, the
 * connection is closed, and OnDisconnected calls FakeMP. Callbacks arrive late, so those that
 * continue a search check the menu's flags again.
 */
#include "opponents/RoomMatchmaker.h"

#include <sodium.h>

#include <algorithm>

#include "engine/LogError.h"
#include "platform/runtime/Log.h"
#include "shell/MainMenuManager.h"

namespace korvath {

const char* const RoomMatchmaker::LOBBY_NAME = "myLobby";
const char* const RoomMatchmaker::GAME_VERSION = "0.1";
// Each number is how far a room's card count may lie from the player's, one per search attempt.
// With 100 cards the LOTS table looks at 90 to 110 twice, then 80 to 120, and so on up to 60 to
// 140; FEW reaches plus or minus 500 at its third attempt.
const std::vector<int> RoomMatchmaker::THRESHOLDS_PER_RETRY_LOTS = {10, 10, 20, 20, 30, 30, 40, 40};
const std::vector<int> RoomMatchmaker::THRESHOLDS_PER_RETRY_FEW = {10, 30, 500};
const std::vector<int> RoomMatchmaker::THRESHOLDS_PER_RETRY_NONE = {500};
float RoomMatchmaker::secondsBeforeFake = 20;
bool RoomMatchmaker::previewBuild = false;
std::string RoomMatchmaker::roomNameKey;

namespace {

constexpr int kMaxPlayers = 2;
constexpr int kManyOpenSeats = 50;

// The filter strings from SearchFilter need an SQL lobby, so searching and creating must both name
// this one.
TypedLobby PublicLobby() { return TypedLobby{RoomMatchmaker::LOBBY_NAME, LobbyType::SqlLobby}; }

std::string Bool(bool value) { return value ? "True" : "False"; }


}  // namespace

// ---- Tables and names ----

std::string RoomMatchmaker::StateName(ClientState state) {
  switch (state) {
    case ClientState::Disconnected: return "Disconnected";
    case ClientState::ConnectingToMaster: return "ConnectingToMaster";
    case ClientState::ConnectedToMaster: return "ConnectedToMaster";
    case ClientState::Joining: return "Joining";
    case ClientState::Joined: return "Joined";
    case ClientState::Leaving: return "Leaving";
  }
  return "";
}


// Turns a password into a room name both friends can work out alone: a keyed hash of 16 bytes,
// written as 32 hex digits after "friend-". Key, suffix and hash length all shape the name, so
// clients that differ in one of them would not meet. Gives nothing for a refused password or when
// libsodium cannot start.
std::optional<std::string> RoomMatchmaker::PasswordRoomName(const std::string& password) {
  if (!AcceptsPassword(password) || sodium_init() < 0) return std::nullopt;
  // The key is the hash of the shared setting, so a setting of any length gives a full key.
  unsigned char key[crypto_generichash_KEYBYTES];
  crypto_generichash(key, sizeof key, reinterpret_cast<const unsigned char*>(roomNameKey.data()), roomNameKey.size(),
                     nullptr, 0);
  std::string text = password + "7";  // the same password always meets the same room
  unsigned char digest[16];
  crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(text.data()), text.size(), key,
                     sizeof key);
  sodium_memzero(text.data(), text.size());
  char hex[sizeof digest * 2 + 1];
  sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
  return std::string("friend-") + hex;
}

std::string RoomMatchmaker::SearchFilter(int cards, int threshold) {
  // For 120 cards and a threshold of 30 the filter asks for C0 from 90 to 150. A lower bound below
  // zero just excludes no card count. A preview build uses one fixed value for both bounds and so
  // matches only rooms carrying that value.
  int lower = previewBuild ? PREVIEW_CARDS : cards - threshold;
  int upper = previewBuild ? PREVIEW_CARDS : cards + threshold;
  return "C0 >= " + std::to_string(lower) + " AND C0 <= " + std::to_string(upper) +
         " AND C1 = " + std::to_string(PUBLIC_ROOM_TAG);
}

const std::vector<int>& RoomMatchmaker::ThresholdsForOpenSeats(int openSeats) {
  if (openSeats <= 0) return THRESHOLDS_PER_RETRY_NONE;
  if (openSeats < kManyOpenSeats) return THRESHOLDS_PER_RETRY_FEW;
  return THRESHOLDS_PER_RETRY_LOTS;
}

RoomOptions RoomMatchmaker::PublicRoomOptions(int cards) {
  RoomOptions options;
  options.maxPlayers = kMaxPlayers;
  options.isVisible = true;
  options.customRoomProperties = {{"C0", previewBuild ? PREVIEW_CARDS : cards}, {"C1", PUBLIC_ROOM_TAG}};
  // Only properties listed here are visible to a lobby search; without them SearchFilter would
  // have nothing to compare.
  options.customRoomPropertiesForLobby = {"C0", "C1"};
  return options;
}

RoomOptions RoomMatchmaker::PasswordRoomOptions() {
  RoomOptions options;
  options.maxPlayers = kMaxPlayers;
  options.isVisible = false;
  options.customRoomProperties = {{"C0", PASSWORD_ROOM_CARDS}, {"C1", PUBLIC_ROOM_TAG}};
  return options;
}

const std::vector<int>& RoomMatchmaker::GetThresholdsBasedOnUsage() const {
  int openSeats = service ? 2 * service->countOfRooms() - service->countOfPlayersInRooms() : 0;
  return ThresholdsForOpenSeats(openSeats);
}

MainMenuManager* RoomMatchmaker::Shell() const { return shell ? shell.Get() : MainMenuManager::instance; }

void RoomMatchmaker::RefreshShell() const {
  if (MainMenuManager* menu = Shell()) menu->RefreshUI();
}

int RoomMatchmaker::UnlockedCards() const {
  MainMenuManager* menu = Shell();
  // Made signed because SearchFilter subtracts the threshold: 5 cards minus 10 must give -5 and
  // not wrap around.
  return menu ? static_cast<int>(menu->user.unlockedCards().size()) : 0;
}

// ---- Life cycle ----

void RoomMatchmaker::Start() {
  if (!service) {
    LogError::Log("the room manager has no room service", false);
    return;
  }
  service->AddCallbackTarget(this);
  if (!service->offlineMode() && service->state() == ClientState::Disconnected) Connect();
}

void RoomMatchmaker::OnDestroy() {
  // Both timers call back into this object, so they are stopped before it goes.
  StopRetry();
  StopFakeGameTimer();
  if (service) service->RemoveCallbackTarget(this);
}

void RoomMatchmaker::Update() {
  if (!service) return;
  ClientState state = service->state();
  if (_lastConnectionState == state) return;
  _lastConnectionState = state;
  Log::Debug("<color=green>" + StateName(state) + "</color>");
  RefreshShell();
}

// ---- Operations of the shell ----

void RoomMatchmaker::Connect() {
  Log::Debug("Connecting online");
  if (!service) return;
  service->SetResendSettings(6, 3);
  service->Connect(GAME_VERSION);
}

void RoomMatchmaker::MPPlay() {
  MainMenuManager* menu = Shell();
  if (avgWaitTimeGuess == 0 && menu) avgWaitTimeGuess = menu->newUserAdjustor.DisplayedWaitTimeBeforeFake(secondsBeforeFake);
  switchingToFakeGame = false;
  _retryIndex = 0;
  _creationFailures = 0;
  // While a connection is being made nothing more is needed: OnConnectedToMaster calls JoinGame if
  // the menu is still trying to play.
  if (!service || service->IsConnecting()) return;
  if (service->IsConnectedAndReady()) JoinGame();
  else Connect();
}

void RoomMatchmaker::Disconnect() {
  StopRetry();
  StopFakeGameTimer();
  if (service) service->Disconnect();
  RefreshShell();
}

void RoomMatchmaker::ConnectOffline() {
  // Cleared before Disconnect, or OnDisconnected would take this for the switch to the computer
  // and call FakeMP.
  switchingToFakeGame = false;
  privateRoomName.clear();
  Disconnect();
  if (service) service->SetOfflineMode(true);
}

void RoomMatchmaker::LeaveGame() {
  Log::Debug("leaving game");
  StopRetry();
  StopFakeGameTimer();
  if (service) {
    service->DestroyPlayerObjects();
    if (service->inRoom()) service->LeaveRoom();
  }
  roomName.clear();
  privateRoomName.clear();
  RefreshShell();
}

void RoomMatchmaker::Rejoin() {
  Log::Debug("Rejoin");
  if (service && service->IsConnectedAndReady()) JoinGame();
  else Connect();
  RefreshShell();
}

void RoomMatchmaker::OnGameStarted() {
  if (service && service->inRoom() && !service->offlineMode()) {
    service->SetRoomProperties({{"C0", STARTED_ROOM_CARDS}, {"C1", PUBLIC_ROOM_TAG}});
    service->SetRoomVisible(false);
  }
  // The match is on, so the wait for an opponent must not end it.
  StopFakeGameTimer();
  StopRetry();
  RefreshShell();
}

// ---- The search ----

void RoomMatchmaker::JoinGame() {
  StopRetry();
  StopFakeGameTimer();
  MainMenuManager* menu = Shell();
  bool attempting = menu && menu->attemptingToPlay;
  bool reconnecting = menu && menu->reconnectInProgress;
  if (service && (attempting || reconnecting)) {
    if (!privateRoomName.empty()) {
      // The password itself is never written anywhere: only the room name derived from it travels.
      std::optional<std::string> name = PasswordRoomName(privateRoomName);
      if (!name) return GiveUpSearch("the friend password needs at least " + std::to_string(MIN_PASSWORD_CHARS) +
                                     " characters");
      Log::Debug("Try to join password room");
      service->JoinOrCreateRoom(*name, PasswordRoomOptions(), TypedLobby{});
    } else if (roomName.empty() && attempting) {
      const std::vector<int>& thresholds = GetThresholdsBasedOnUsage();
      // Usage may have moved to a shorter table since the last attempt: index 5 from LOTS becomes
      // 2 in FEW, so the lookup stays in range.
      _retryIndex = std::min(_retryIndex, static_cast<int>(thresholds.size()) - 1);
      int threshold = thresholds[_retryIndex];
      Log::Debug("Try to join Game with threshold " + std::to_string(threshold));
      service->JoinRandomRoom(kMaxPlayers, PublicLobby(), SearchFilter(UnlockedCards(), threshold));
    } else if (!roomName.empty() && reconnecting) {
      Log::Debug("Try to rejoin specific room " + roomName);
      service->JoinRoom(roomName);
    } else {
      LogError::Log("roomName wasn't cleared properly or trying to rejoin without roomname", false);
    }
  }
  RefreshShell();
}

void RoomMatchmaker::CreatePublicRoom() {
  Log::Debug("Can't find a room that meets criteria, will create one!");
  // One step on the service: a player whose search ends at the same moment meets this one.
  const std::vector<int>& thresholds = GetThresholdsBasedOnUsage();
  int threshold = thresholds[std::min(_retryIndex, static_cast<int>(thresholds.size()) - 1)];
  service->JoinRandomOrCreateRoom(kMaxPlayers, PublicLobby(), SearchFilter(UnlockedCards(), threshold),
                                  PublicRoomOptions(UnlockedCards()));
}

void RoomMatchmaker::GiveUpSearch(const std::string& why) {
  LogError::Log("matchmaking stopped: " + why, false);
  // Cleared before disconnecting, so the refresh in Disconnect and later callbacks no longer see a
  // search.
  if (MainMenuManager* menu = Shell()) menu->attemptingToPlay = false;
  Disconnect();
}

void RoomMatchmaker::JoinGameAfterWaiting(float delay) {
  _retryTimer = Invoke(delay, [this] {
    // Emptied first because JoinGame calls StopRetry, which would otherwise act on the timer now
    // firing. The menu is asked again, as the player may have given up during the wait.
    _retryTimer = Continuation();
    MainMenuManager* menu = Shell();
    if (menu && menu->attemptingToPlay) JoinGame();
  });
}

void RoomMatchmaker::StartFakeGameAfterWaiting(float delay) {
  Log::Debug("start waiting for opponent");
  _fakeGameTimer = Invoke(delay, [this] {
    _fakeGameTimer = Continuation();
    MainMenuManager* menu = Shell();
    // Only a player still alone in the room is moved. The flag goes up before LeaveGame, since
    // OnLeftRoom reads it to go on to Disconnect, and OnDisconnected reads it to start the
    // computer game.
    if (menu && menu->attemptingToPlay && service && service->inRoom() && service->roomPlayerCount() <= 1) {
      menu->attemptingToPlay = false;
      switchingToFakeGame = true;
      LeaveGame();
    }
  });
}

void RoomMatchmaker::StopRetry() {
  if (_retryTimer.IsRunning()) {
    Log::Debug("Stopping retry");
    _retryTimer.Cancel();
  }
  _retryTimer = Continuation();
}

void RoomMatchmaker::StopFakeGameTimer() {
  if (!_fakeGameTimer.IsRunning()) return;
  Log::Debug("Stopping waiting for opponent");
  _fakeGameTimer.Cancel();
  _fakeGameTimer = Continuation();
}

void RoomMatchmaker::OnManualFailedToConnect(float retrySeconds) {
  Log::Debug("manual failed to connect ");
  MainMenuManager* menu = Shell();
  // Only a reconnect is scheduled again; a failed first connection just stops the timers and
  // refreshes the menu.
  if (menu && menu->reconnectInProgress) {
    menu->reconnectInProgress = false;
    menu->ReconnectAfter(retrySeconds);
  }
  StopFakeGameTimer();
  StopRetry();
  RefreshShell();
}

// ---- Events of the room service ----

void RoomMatchmaker::OnConnectedToMaster() {
  Log::Debug("Connected to master");
  // After leaving a room the client may land here with the switch still pending; joining again
  // would undo it.
  if (switchingToFakeGame) {
    Disconnect();
    return;
  }
  RefreshShell();
  MainMenuManager* menu = Shell();
  if (menu && (menu->attemptingToPlay || menu->reconnectInProgress)) JoinGame();
}

void RoomMatchmaker::OnJoinRandomFailed(const std::string& message) {
  Log::Debug("join random failed: " + message);
  StopRetry();
  StopFakeGameTimer();
  const std::vector<int>& thresholds = GetThresholdsBasedOnUsage();
  MainMenuManager* menu = Shell();
  if (menu && menu->attemptingToPlay && service) {
    // With the FEW table the first two failures widen the range to 30 and then 500, and the third
    // creates a room. With NONE the first failure creates one.
    if (_retryIndex < static_cast<int>(thresholds.size()) - 1) {
      ++_retryIndex;
      JoinGameAfterWaiting(WAIT_BEFORE_RETRYING_ROOM_SEARCH);
    } else {
      CreatePublicRoom();
    }
  }
  RefreshShell();
}

// _creationFailures is shared with OnJoinRoomFailed and reset by MPPlay, so the limit covers both
// kinds of failure within one search.
void RoomMatchmaker::OnCreateRoomFailed(const std::string& message) {
  Log::Debug("create room failed: " + message);
  MainMenuManager* menu = Shell();
  if (!menu || !menu->attemptingToPlay) return;
  // Retried a few times, then the search falls back instead of spinning for ever: a public
  // search to the disguised computer game, a friend room to the menu.
  if (++_creationFailures <= MAX_ROOM_CREATION_RETRIES) {
    JoinGameAfterWaiting(WAIT_BEFORE_RETRYING_ROOM_SEARCH);
  } else if (privateRoomName.empty()) {
    menu->attemptingToPlay = false;
    switchingToFakeGame = true;
    Disconnect();
  } else {
    GiveUpSearch("the friend room could not be made");
  }
}

void RoomMatchmaker::OnJoinedRoom() {
  Log::Debug("OnJoinedRoom");
  MainMenuManager* menu = Shell();
  // A join that completes after the player gave up is undone at once. attemptingToPlay stays set,
  // as the fake game timer checks it later.
  if (menu && (menu->attemptingToPlay || menu->reconnectInProgress) && service) {
    menu->reconnectInProgress = false;
    Log::Debug("Joined room " + service->roomName() + " offline:" + Bool(service->offlineMode()));
    // Kept so that JoinGame can return to this very room after a lost connection.
    roomName = service->roomName();
    service->Instantiate("NetworkPlayer", {0, 0}, 0);
    // An offline game has both players on this device, so it needs a second one.
    if (menu->isOfflineGame) service->Instantiate("NetworkPlayer", {0, 0}, 0);
  } else {
    LeaveGame();
  }
  RefreshShell();
}

void RoomMatchmaker::OnJoinRoomFailed(const std::string& message) {
  Log::Debug("Joined room failed " + message);
  MainMenuManager* menu = Shell();
  if (menu && menu->reconnectInProgress) {
    menu->reconnectInProgress = false;
    menu->ReconnectAfter(WAIT_BEFORE_RETRYING_RECONNECT);
  } else if (menu && menu->attemptingToPlay) {
    // A friend room still full (a seat the server has not yet seen go) is tried again a few
    // times, then the search gives up instead of spinning for ever.
    if (++_creationFailures <= MAX_ROOM_CREATION_RETRIES) JoinGameAfterWaiting(WAIT_BEFORE_RETRYING_ROOM_SEARCH);
    else GiveUpSearch("the friend room could not be joined");
  }
  RefreshShell();
}

void RoomMatchmaker::OnCreatedRoom() {
  Log::Debug("Created room " + (service ? service->roomName() : std::string()));
  MainMenuManager* menu = Shell();
  if (!menu || !menu->attemptingToPlay) {
    LeaveGame();
  } else if (privateRoomName.empty() && service && service->roomPlayerCount() <= 1 && !menu->user.admin) {
    // Only the creator of a public room with no one else in it waits for the computer; friend
    // rooms and admins start no timer.
    StartFakeGameAfterWaiting(menu->newUserAdjustor.WaitTimeBeforeFake(secondsBeforeFake));
  }
  RefreshShell();
}

// The fake game timer keeps running here: its callback checks the player count itself, and
// OnGameStarted stops it.
void RoomMatchmaker::OnPlayerEnteredRoom(int actorNumber) {
  Log::Debug("player " + std::to_string(actorNumber) + " connected");
  if (service && service->inRoom()) Log::Debug("player connected to room " + service->roomName());
  RefreshShell();
}

void RoomMatchmaker::OnPlayerLeftRoom(int actorNumber) {
  Log::Debug("player " + std::to_string(actorNumber) + " disconnected");
  RefreshShell();
}

void RoomMatchmaker::OnMasterClientSwitched(int) { Log::Debug("master client switched"); }

void RoomMatchmaker::OnLeftRoom() {
  Log::Debug("Left room");
  if (switchingToFakeGame) Disconnect();
  else RefreshShell();
  StopFakeGameTimer();
}

void RoomMatchmaker::OnDisconnected(const std::string& cause) {
  Log::Debug("disconnected: " + cause);
  if (switchingToFakeGame) {
    // Reset before FakeMP, so a later disconnect is not taken for a second switch.
    switchingToFakeGame = false;
    if (MainMenuManager* menu = Shell()) menu->FakeMP();
  }
  StopFakeGameTimer();
  RefreshShell();
}

void RoomMatchmaker::OnConnectionFail(const std::string& cause) {
  Log::Debug("connection fail " + cause);
  StopFakeGameTimer();
  StopRetry();
  RefreshShell();
}

void RoomMatchmaker::OnFailedToConnect(const std::string& cause) {
  Log::Debug("failed to connect " + cause);
  OnManualFailedToConnect(WAIT_BEFORE_RETRYING_RECONNECT);
}

}  // namespace korvath
