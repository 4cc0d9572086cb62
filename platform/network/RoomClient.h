#pragma once

#include <string>

#include "platform/network/OfflineRoomService.h"
#include "platform/network/RoomPeer.h"

namespace korvath {

// A room service client with a room server behind it: the online side of IRoomService, made of
// requests to the server and the server's messages, which arrive through this client's queue in
// the server's order and run at a pump. What carries the requests (an in-process relay, a
// WebSocket) is the subclass's. Offline mode works as in OfflineRoomService.
class RoomClient : public OfflineRoomService, public RoomPeer {
 public:
  explicit RoomClient(Runtime& runtime) : OfflineRoomService(runtime) {}

  void Connect(const std::string& gameVersion) override;
  void Disconnect() override;

  int countOfRooms() const override;
  int countOfPlayersInRooms() const override;
  int countOfPlayersOnMaster() const override;
  int countOfPlayers() const override;
  void RefreshLobbyStats() override;

  void JoinRandomRoom(int expectedMaxPlayers, const TypedLobby& lobby, const std::string& sqlFilter) override;
  void JoinRandomOrCreateRoom(int expectedMaxPlayers, const TypedLobby& lobby, const std::string& sqlFilter,
                              const RoomOptions& options) override;
  void JoinOrCreateRoom(const std::string& name, const RoomOptions& options, const TypedLobby& lobby) override;
  void CreateRoom(const std::string& name, const RoomOptions& options, const TypedLobby& lobby) override;
  void JoinRoom(const std::string& name) override;
  void LeaveRoom() override;
  void SetRoomProperties(const RoomProperties& properties) override;
  void SetRoomVisible(bool visible) override;

  SceneObject* Instantiate(const std::string& resourceName, Vec2 position, float rotation) override;
  void DestroyPlayerObjects() override;
  void SendRemoteCall(int viewID, const std::string& method, RpcTarget target, RoomValues args) override;

  // What the server hands over, each run in order at a pump.
  void Arrive(std::function<void()> message) override { Post(std::move(message)); }
  void OnRelayConnected() override;
  void OnRelayStats(const LobbyStats&) override {}
  void OnRelayJoined(const RoomSnapshot& state, bool created) override;
  void OnRelayRequestFailed(RoomRequest request, const std::string& message) override;
  void OnRelayLeft() override;
  void OnRelayPlayerEntered(int actor) override;
  void OnRelayPlayerLeft(int actor, int masterActor) override;
  void OnRelaySpawn(const RoomView& view) override;
  void OnRelayDestroy(int viewID) override { DestroyView(viewID); }
  void OnRelayCall(const RemoteCall& call) override { DeliverCall(call); }
  void OnRelayDropped(const std::string& cause) override;

 protected:
  virtual RoomRequests& requests() = 0;
  virtual const RoomRequests& requests() const = 0;
  // Connecting did not succeed.
  void OnConnectFailed(const std::string& cause);

 private:
  bool ReadyToJoin(const char* operation);
  bool InOnlineRoom(const char* operation) const;
};

}  // namespace korvath
