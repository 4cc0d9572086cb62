#pragma once

#include <string>

#include "platform/network/OfflineRoomService.h"

namespace korvath {

class RoomRelay;

// The scripted test service: a room service client whose server is an in-process RoomRelay.
// Several clients (each on its own runtime, or a test playing the other device) share one relay;
// everything the relay sends a client arrives through that client's queue, in the relay's order.
// Offline mode works as in OfflineRoomService. The relay must outlive its clients.
class RelayRoomClient : public OfflineRoomService {
 public:
  RelayRoomClient(Runtime& runtime, RoomRelay& relay);
  ~RelayRoomClient() override;

  void Connect(const std::string& gameVersion) override;
  void Disconnect() override;

  int countOfRooms() const override;
  int countOfPlayersInRooms() const override;
  int countOfPlayersOnMaster() const override;
  int countOfPlayers() const override;

  void JoinRandomRoom(int expectedMaxPlayers, const TypedLobby& lobby, const std::string& sqlFilter) override;
  void JoinOrCreateRoom(const std::string& name, const RoomOptions& options, const TypedLobby& lobby) override;
  void CreateRoom(const std::string& name, const RoomOptions& options, const TypedLobby& lobby) override;
  void JoinRoom(const std::string& name) override;
  void LeaveRoom() override;
  void SetRoomProperties(const RoomProperties& properties) override;
  void SetRoomVisible(bool visible) override;

  SceneObject* Instantiate(const std::string& resourceName, Vec2 position, float rotation) override;
  void DestroyPlayerObjects() override;
  void SendRemoteCall(int viewID, const std::string& method, RpcTarget target, RoomValues args) override;

 private:
  friend class RoomRelay;
  enum class Request { JoinRandom, Create, Join };

  bool ReadyToJoin(const char* operation);
  bool InOnlineRoom(const char* operation) const;

  // What the relay hands over, each run in order at a pump.
  void Arrive(std::function<void()> message) { Post(std::move(message)); }
  void OnRelayConnected();
  void OnRelayJoined(const RoomState& state, bool created);
  void OnRelayRequestFailed(Request request, const std::string& message);
  void OnRelayLeft();
  void OnRelayPlayerEntered(int actor);
  void OnRelayPlayerLeft(int actor, int masterActor);
  void OnRelaySpawn(int viewID, int ownerActor, const std::string& resourceName, Vec2 position, float rotation);
  void OnRelayDestroy(int viewID) { DestroyView(viewID); }
  void OnRelayCall(const RemoteCall& call) { DeliverCall(call); }
  void OnRelayDropped(const std::string& cause);

  RoomRelay& relay_;
};

}  // namespace korvath
