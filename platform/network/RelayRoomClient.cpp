#include "platform/network/RelayRoomClient.h"

#include <algorithm>

#include "platform/network/NetworkView.h"
#include "platform/network/RoomRelay.h"
#include "platform/network/RoomServiceCallbacks.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/SceneObject.h"

namespace korvath {

RelayRoomClient::RelayRoomClient(Runtime& runtime, RoomRelay& relay) : OfflineRoomService(runtime), relay_(relay) {}

RelayRoomClient::~RelayRoomClient() { relay_.Disconnect(this); }

void RelayRoomClient::Connect(const std::string& gameVersion) {
  if (offlineMode()) return OfflineRoomService::Connect(gameVersion);
  if (state() != ClientState::Disconnected) return;
  SetState(ClientState::ConnectingToMaster);
  relay_.Connect(this);
}

void RelayRoomClient::Disconnect() {
  if (!offlineMode() && state() != ClientState::Disconnected) relay_.Disconnect(this);
  OfflineRoomService::Disconnect();
}

int RelayRoomClient::countOfRooms() const { return offlineMode() ? 0 : relay_.countOfRooms(); }
int RelayRoomClient::countOfPlayersInRooms() const { return offlineMode() ? 0 : relay_.countOfPlayersInRooms(); }
int RelayRoomClient::countOfPlayersOnMaster() const { return offlineMode() ? 0 : relay_.countOfPlayersOnMaster(); }
int RelayRoomClient::countOfPlayers() const { return offlineMode() ? 0 : relay_.countOfPlayers(); }

bool RelayRoomClient::ReadyToJoin(const char* operation) {
  if (state() != ClientState::ConnectedToMaster) {
    Log::Warning(std::string("room service: ") + operation + " needs a connection to the master server");
    return false;
  }
  SetState(ClientState::Joining);
  return true;
}

bool RelayRoomClient::InOnlineRoom(const char* operation) const {
  if (inRoom()) return true;
  Log::Warning(std::string("room service: ") + operation + " outside a room");
  return false;
}

void RelayRoomClient::JoinRandomRoom(int expectedMaxPlayers, const TypedLobby& lobby, const std::string& sqlFilter) {
  if (offlineMode()) return OfflineRoomService::JoinRandomRoom(expectedMaxPlayers, lobby, sqlFilter);
  if (ReadyToJoin("JoinRandomRoom")) relay_.JoinRandom(this, expectedMaxPlayers, lobby, sqlFilter);
}

void RelayRoomClient::JoinOrCreateRoom(const std::string& name, const RoomOptions& options, const TypedLobby& lobby) {
  if (offlineMode()) return OfflineRoomService::JoinOrCreateRoom(name, options, lobby);
  if (ReadyToJoin("JoinOrCreateRoom")) relay_.JoinOrCreate(this, name, options, lobby);
}

void RelayRoomClient::CreateRoom(const std::string& name, const RoomOptions& options, const TypedLobby& lobby) {
  if (offlineMode()) return OfflineRoomService::CreateRoom(name, options, lobby);
  if (ReadyToJoin("CreateRoom")) relay_.Create(this, name, options, lobby);
}

void RelayRoomClient::JoinRoom(const std::string& name) {
  if (offlineMode()) return OfflineRoomService::JoinRoom(name);
  if (ReadyToJoin("JoinRoom")) relay_.Join(this, name);
}

void RelayRoomClient::LeaveRoom() {
  if (offlineMode()) return OfflineRoomService::LeaveRoom();
  if (!InOnlineRoom("LeaveRoom")) return;
  SetState(ClientState::Leaving);
  relay_.Leave(this);
}

void RelayRoomClient::SetRoomProperties(const RoomProperties& properties) {
  if (offlineMode()) return OfflineRoomService::SetRoomProperties(properties);
  if (InOnlineRoom("SetRoomProperties")) relay_.SetProperties(this, properties);
}

void RelayRoomClient::SetRoomVisible(bool visible) {
  if (offlineMode()) return OfflineRoomService::SetRoomVisible(visible);
  if (InOnlineRoom("SetRoomVisible")) relay_.SetVisible(this, visible);
}

SceneObject* RelayRoomClient::Instantiate(const std::string& resourceName, Vec2 position, float rotation) {
  SceneObject* object = OfflineRoomService::Instantiate(resourceName, position, rotation);
  if (object && !offlineMode()) {
    auto* view = object->GetComponent<NetworkView>();
    relay_.AddView(this, RoomRelay::View{view->viewID(), view->ownerActorNumber(), resourceName, position, rotation});
  }
  return object;
}

void RelayRoomClient::DestroyPlayerObjects() {
  std::vector<int> mine = ViewsOwnedBy(localActorNumber());
  OfflineRoomService::DestroyPlayerObjects();
  if (!offlineMode()) relay_.RemoveViews(this, mine);
}

void RelayRoomClient::SendRemoteCall(int viewID, const std::string& method, RpcTarget target, RoomValues args) {
  if (offlineMode()) return OfflineRoomService::SendRemoteCall(viewID, method, target, std::move(args));
  if (!inRoom()) {
    Log::Debug("remote call " + method + " dropped outside a room");
    return;
  }
  relay_.Relay(this, RemoteCall{viewID, method, localActorNumber(), std::move(args)}, target);
}

void RelayRoomClient::OnRelayConnected() {
  SetState(ClientState::ConnectedToMaster);
  Notify([](RoomServiceCallbacks& t) { t.OnConnectedToMaster(); });
}

void RelayRoomClient::OnRelayJoined(const RoomState& state, bool created) {
  room() = state;
  SetState(ClientState::Joined);
  if (created) Notify([](RoomServiceCallbacks& t) { t.OnCreatedRoom(); });
  Notify([](RoomServiceCallbacks& t) { t.OnJoinedRoom(); });
}

void RelayRoomClient::OnRelayRequestFailed(Request request, const std::string& message) {
  SetState(ClientState::ConnectedToMaster);
  Notify([&](RoomServiceCallbacks& t) {
    switch (request) {
      case Request::JoinRandom: t.OnJoinRandomFailed(message); break;
      case Request::Create: t.OnCreateRoomFailed(message); break;
      case Request::Join: t.OnJoinRoomFailed(message); break;
    }
  });
}

void RelayRoomClient::OnRelayLeft() {
  ClearRoom();
  SetState(ClientState::ConnectedToMaster);
  Notify([](RoomServiceCallbacks& t) { t.OnLeftRoom(); });
  Notify([](RoomServiceCallbacks& t) { t.OnConnectedToMaster(); });
}

void RelayRoomClient::OnRelayPlayerEntered(int actor) {
  room().actors.push_back(actor);
  Notify([actor](RoomServiceCallbacks& t) { t.OnPlayerEnteredRoom(actor); });
}

void RelayRoomClient::OnRelayPlayerLeft(int actor, int masterActor) {
  std::erase(room().actors, actor);
  bool switched = room().masterActor != masterActor;
  room().masterActor = masterActor;
  Notify([actor](RoomServiceCallbacks& t) { t.OnPlayerLeftRoom(actor); });
  if (switched) Notify([masterActor](RoomServiceCallbacks& t) { t.OnMasterClientSwitched(masterActor); });
}

void RelayRoomClient::OnRelaySpawn(int viewID, int ownerActor, const std::string& resourceName, Vec2 position,
                                   float rotation) {
  Spawn(resourceName, viewID, ownerActor, position, rotation);
}

void RelayRoomClient::OnRelayDropped(const std::string& cause) {
  ClearRoom();
  SetState(ClientState::Disconnected);
  Notify([&](RoomServiceCallbacks& t) { t.OnConnectionFail(cause); });
  Notify([&](RoomServiceCallbacks& t) { t.OnDisconnected(cause); });
}

}  // namespace korvath
