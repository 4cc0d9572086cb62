/*
 * Adds an online mode to the offline room service. In offline mode the operations fall back to the
 * base class; online they check the state, often move to an intermediate one such as Joining, and
 * send a request. The answers arrive through the OnRelay methods, which update the room and the
 * state first and then notify the targets directly, without the inbox. Networked objects are still
 * made and tracked by the base class, and the server is told about them afterwards.
 */
#include "platform/network/RoomClient.h"

#include <algorithm>

#include "platform/network/NetworkView.h"
#include "platform/network/RoomServiceCallbacks.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/SceneObject.h"

namespace korvath {

void RoomClient::Connect(const std::string& gameVersion) {
  if (offlineMode()) return OfflineRoomService::Connect(gameVersion);
  if (state() != ClientState::Disconnected) return;
  // The state is set before the request, so an answer that arrives during the request is not
  // overwritten by ConnectingToMaster.
  SetState(ClientState::ConnectingToMaster);
  requests().RequestConnect(gameVersion);
}

void RoomClient::Disconnect() {
  // The request must go out before the base call, which sets the state to Disconnected.
  // SetOfflineMode also ends up here while offline mode is still off, so going offline closes the
  // online connection.
  if (!offlineMode() && state() != ClientState::Disconnected) requests().RequestDisconnect();
  OfflineRoomService::Disconnect();
}

int RoomClient::countOfRooms() const { return offlineMode() ? 0 : requests().Stats().rooms; }
int RoomClient::countOfPlayersInRooms() const { return offlineMode() ? 0 : requests().Stats().playersInRooms; }
int RoomClient::countOfPlayersOnMaster() const { return offlineMode() ? 0 : requests().Stats().playersOnMaster; }
int RoomClient::countOfPlayers() const { return offlineMode() ? 0 : requests().Stats().players; }
void RoomClient::RefreshLobbyStats() {
  if (!offlineMode() && IsConnectedAndReady()) requests().RequestStats();
}

bool RoomClient::ReadyToJoin(const char* operation) {
  if (state() != ClientState::ConnectedToMaster) {
    Log::Warning(std::string("room service: ") + operation + " needs a connection to the master server");
    return false;
  }
  // Passing the check also claims the connection: a second join before the answer finds Joining
  // and is refused with a warning.
  SetState(ClientState::Joining);
  return true;
}

bool RoomClient::InOnlineRoom(const char* operation) const {
  if (inRoom()) return true;
  Log::Warning(std::string("room service: ") + operation + " outside a room");
  return false;
}

void RoomClient::JoinRandomRoom(int expectedMaxPlayers, const TypedLobby& lobby, const std::string& sqlFilter) {
  if (offlineMode()) return OfflineRoomService::JoinRandomRoom(expectedMaxPlayers, lobby, sqlFilter);
  if (ReadyToJoin("JoinRandomRoom")) requests().RequestJoinRandom(expectedMaxPlayers, lobby, sqlFilter);
}

void RoomClient::JoinRandomOrCreateRoom(int expectedMaxPlayers, const TypedLobby& lobby, const std::string& sqlFilter,
                                        const RoomOptions& options) {
  if (offlineMode()) return OfflineRoomService::JoinRandomOrCreateRoom(expectedMaxPlayers, lobby, sqlFilter, options);
  if (ReadyToJoin("JoinRandomOrCreateRoom"))
    requests().RequestJoinRandomOrCreate(expectedMaxPlayers, lobby, sqlFilter, options);
}

void RoomClient::JoinOrCreateRoom(const std::string& name, const RoomOptions& options, const TypedLobby& lobby) {
  if (offlineMode()) return OfflineRoomService::JoinOrCreateRoom(name, options, lobby);
  if (ReadyToJoin("JoinOrCreateRoom")) requests().RequestJoinOrCreate(name, options, lobby);
}

void RoomClient::CreateRoom(const std::string& name, const RoomOptions& options, const TypedLobby& lobby) {
  if (offlineMode()) return OfflineRoomService::CreateRoom(name, options, lobby);
  if (ReadyToJoin("CreateRoom")) requests().RequestCreate(name, options, lobby);
}

void RoomClient::JoinRoom(const std::string& name) {
  if (offlineMode()) return OfflineRoomService::JoinRoom(name);
  if (ReadyToJoin("JoinRoom")) requests().RequestJoin(name);
}

void RoomClient::LeaveRoom() {
  if (offlineMode()) return OfflineRoomService::LeaveRoom();
  if (!InOnlineRoom("LeaveRoom")) return;
  // From here inRoom() is false, so new objects and remote calls are refused, but the room and its
  // objects stay until OnRelayLeft clears them.
  SetState(ClientState::Leaving);
  requests().RequestLeave();
}

void RoomClient::SetRoomProperties(const RoomProperties& properties) {
  if (offlineMode()) return OfflineRoomService::SetRoomProperties(properties);
  if (InOnlineRoom("SetRoomProperties")) requests().RequestSetProperties(properties);
}

void RoomClient::SetRoomVisible(bool visible) {
  if (offlineMode()) return OfflineRoomService::SetRoomVisible(visible);
  if (InOnlineRoom("SetRoomVisible")) requests().RequestSetVisible(visible);
}

SceneObject* RoomClient::Instantiate(const std::string& resourceName, Vec2 position, float rotation) {
  SceneObject* object = OfflineRoomService::Instantiate(resourceName, position, rotation);
  // The object exists locally before the server hears of it. If the base call returned null or
  // threw, nothing is announced.
  if (object && !offlineMode()) {
    auto* view = object->GetComponent<NetworkView>();
    requests().RequestAddView(RoomView{view->viewID(), view->ownerActorNumber(), resourceName, position, rotation});
  }
  return object;
}

void RoomClient::DestroyPlayerObjects() {
  // The ids are collected before the base call, which removes these views from the table;
  // afterwards the list would be empty.
  std::vector<int> mine = ViewsOwnedBy(localActorNumber());
  OfflineRoomService::DestroyPlayerObjects();
  if (!offlineMode() && inRoom()) requests().RequestRemoveViews(mine);
}

void RoomClient::SendRemoteCall(int viewID, const std::string& method, RpcTarget target, RoomValues args) {
  if (offlineMode()) return OfflineRoomService::SendRemoteCall(viewID, method, target, std::move(args));
  if (!inRoom()) {
    Log::Debug("remote call " + method + " dropped outside a room");
    return;
  }
  // Nothing is delivered locally here, not even for AllViaServer, so the sender takes its own call
  // in the server's order like the other devices.
  requests().RequestRelay(RemoteCall{viewID, method, localActorNumber(), std::move(args)}, target);
}

void RoomClient::OnRelayConnected() {
  SetState(ClientState::ConnectedToMaster);
  Notify([](RoomServiceCallbacks& t) { t.OnConnectedToMaster(); });
}

void RoomClient::OnRelayJoined(const RoomSnapshot& state, bool created) {
  // The room comes first because handlers may read it and because Spawn compares owners with its
  // local actor to set isMine.
  room() = state;
  SetState(ClientState::Joined);
  if (created) Notify([](RoomServiceCallbacks& t) { t.OnCreatedRoom(); });
  Notify([](RoomServiceCallbacks& t) { t.OnJoinedRoom(); });
}

void RoomClient::OnRelayRequestFailed(RoomRequest request, const std::string& message) {
  // The state is restored before the callbacks, so a handler can try again at once: CreateRoom
  // called from OnJoinRandomFailed passes ReadyToJoin.
  SetState(ClientState::ConnectedToMaster);
  Notify([&](RoomServiceCallbacks& t) {
    switch (request) {
      case RoomRequest::JoinRandom: t.OnJoinRandomFailed(message); break;
      case RoomRequest::Create: t.OnCreateRoomFailed(message); break;
      case RoomRequest::Join: t.OnJoinRoomFailed(message); break;
    }
  });
}

void RoomClient::OnRelayLeft() {
  ClearRoom();
  SetState(ClientState::ConnectedToMaster);
  Notify([](RoomServiceCallbacks& t) { t.OnLeftRoom(); });
  Notify([](RoomServiceCallbacks& t) { t.OnConnectedToMaster(); });
}

void RoomClient::OnRelayPlayerEntered(int actor) {
  room().actors.push_back(actor);
  Notify([actor](RoomServiceCallbacks& t) { t.OnPlayerEnteredRoom(actor); });
}

void RoomClient::OnRelayPlayerLeft(int actor, int masterActor) {
  std::erase(room().actors, actor);
  // Compared before the new master is stored. If master 1 leaves and 2 takes over, targets hear
  // OnPlayerLeftRoom(1), then OnMasterClientSwitched(2); if actor 3 leaves and 1 stays master,
  // they hear only the first.
  bool switched = room().masterActor != masterActor;
  room().masterActor = masterActor;
  Notify([actor](RoomServiceCallbacks& t) { t.OnPlayerLeftRoom(actor); });
  if (switched) Notify([masterActor](RoomServiceCallbacks& t) { t.OnMasterClientSwitched(masterActor); });
}

void RoomClient::OnRelaySpawn(const RoomView& view) {
  // Keeps the id it was given instead of taking one from NextViewID, so remote calls find the same
  // object on each device. Calling Spawn rather than Instantiate also avoids announcing the object
  // to the server again.
  Spawn(view.resourceName, view.viewID, view.ownerActor, view.position, view.rotation);
}

// Losing an established connection clears the room and sends two callbacks, OnConnectionFail and
// then OnDisconnected. A connection that never came about goes through OnConnectFailed, which
// sends only OnFailedToConnect.
void RoomClient::OnRelayDropped(const std::string& cause) {
  ClearRoom();
  SetState(ClientState::Disconnected);
  Notify([&](RoomServiceCallbacks& t) { t.OnConnectionFail(cause); });
  Notify([&](RoomServiceCallbacks& t) { t.OnDisconnected(cause); });
}

void RoomClient::OnConnectFailed(const std::string& cause) {
  SetState(ClientState::Disconnected);
  Notify([&](RoomServiceCallbacks& t) { t.OnFailedToConnect(cause); });
}

}  // namespace korvath
