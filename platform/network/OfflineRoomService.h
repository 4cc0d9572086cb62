#pragma once

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/network/IRoomService.h"
#include "platform/network/RoomPeer.h"
#include "platform/runtime/Ref.h"

namespace korvath {

class NetworkView;
class Runtime;

// The room service without a network: offline mode only. Offline, the device is alone in a local
// room, is its master client, and its remote calls come back at once (calls to the others reach
// nobody). Connecting online fails with "no network". Serves as the base of the clients that do
// have a transport, which keep this offline mode. Must not outlive its runtime.
class OfflineRoomService : public IRoomService {
 public:
  explicit OfflineRoomService(Runtime& runtime);  // pumps at the start of every frame
  ~OfflineRoomService() override;
  OfflineRoomService(const OfflineRoomService&) = delete;
  OfflineRoomService& operator=(const OfflineRoomService&) = delete;

  void Connect(const std::string& gameVersion) override;
  void SetResendSettings(int, int) override {}  // nothing to tune without a transport
  void Disconnect() override;
  ClientState state() const override { return state_; }
  void SetOfflineMode(bool offline) override;
  bool offlineMode() const override { return offline_; }

  int countOfRooms() const override { return 0; }
  int countOfPlayersInRooms() const override { return 0; }
  int countOfPlayersOnMaster() const override { return 0; }
  int countOfPlayers() const override { return 0; }
  void RefreshLobbyStats() override {}

  void JoinRandomRoom(int expectedMaxPlayers, const TypedLobby& lobby, const std::string& sqlFilter) override;
  void JoinRandomOrCreateRoom(int expectedMaxPlayers, const TypedLobby& lobby, const std::string& sqlFilter,
                              const RoomOptions& options) override;
  void JoinOrCreateRoom(const std::string& name, const RoomOptions& options, const TypedLobby& lobby) override;
  void CreateRoom(const std::string& name, const RoomOptions& options, const TypedLobby& lobby) override;
  void JoinRoom(const std::string& name) override;
  void LeaveRoom() override;
  bool inRoom() const override { return state_ == ClientState::Joined; }
  std::string roomName() const override { return room_.name; }
  int roomPlayerCount() const override { return static_cast<int>(room_.actors.size()); }
  void SetRoomProperties(const RoomProperties&) override {}  // a local room is listed nowhere
  void SetRoomVisible(bool) override {}

  int localActorNumber() const override { return room_.localActor; }
  int masterClientActorNumber() const override { return room_.masterActor; }

  SceneObject* Instantiate(const std::string& resourceName, Vec2 position, float rotation) override;
  void DestroyPlayerObjects() override;
  void SendRemoteCall(int viewID, const std::string& method, RpcTarget target, RoomValues args) override;

  void AddCallbackTarget(RoomServiceCallbacks* target) override;
  void RemoveCallbackTarget(RoomServiceCallbacks* target) override;
  void Pump() override;

 protected:
  using RoomState = RoomSnapshot;

  void SetState(ClientState state) { state_ = state; }
  RoomState& room() { return room_; }

  void Post(std::function<void()> event);  // runs at the next Pump, in order
  void DropQueued() { inbox_.clear(); }
  void Notify(const std::function<void(RoomServiceCallbacks&)>& event);  // every target, now

  // Networked objects on this device.
  int NextViewID();  // unique in the room: the local actor number times 1000 plus a count
  NetworkView* Spawn(const std::string& resourceName, int viewID, int ownerActor, Vec2 position, float rotation);
  void DestroyView(int viewID);
  std::vector<int> ViewsOwnedBy(int actor) const;
  void DeliverCall(const RemoteCall& call);  // to the view here with the call's id, if any
  void ClearRoom();  // destroys every networked object here and forgets the room

 private:
  void EnterLocalRoom(const std::string& name, bool created);

  Runtime& runtime_;
  int systemID_ = 0;
  ClientState state_ = ClientState::Disconnected;
  bool offline_ = false;
  RoomState room_;
  int viewsMade_ = 0;
  std::map<int, Ref<NetworkView>> views_;
  std::vector<RoomServiceCallbacks*> targets_;
  std::deque<std::function<void()>> inbox_;
  bool pumping_ = false;
};

}  // namespace korvath
