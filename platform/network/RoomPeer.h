#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/network/IRoomService.h"

namespace korvath {

// What a room server tells a client about the room it entered.
struct RoomSnapshot {
  std::string name;
  std::vector<int> actors;  // in joining order
  int localActor = 0;
  int masterActor = 0;
};

// A networked object as the room server keeps it.
struct RoomView {
  int viewID = 0;
  int ownerActor = 0;
  std::string resourceName;
  Vec2 position;
  float rotation = 0;
};

// The service's statistics, as a client last heard them.
struct LobbyStats {
  int rooms = 0;
  int playersInRooms = 0;
  int playersOnMaster = 0;
  int players = 0;
};

enum class RoomRequest { JoinRandom, Create, Join };

// One client as a room server sees it: every message the server sends it. Arrive hands a message
// over in the server's order; the client runs it when it can (at its next pump, or at once).
class RoomPeer {
 public:
  virtual ~RoomPeer() = default;
  virtual void Arrive(std::function<void()> message) = 0;
  virtual void OnRelayConnected() = 0;
  virtual void OnRelayStats(const LobbyStats& stats) = 0;
  virtual void OnRelayJoined(const RoomSnapshot& room, bool created) = 0;
  virtual void OnRelayRequestFailed(RoomRequest request, const std::string& message) = 0;
  virtual void OnRelayLeft() = 0;
  virtual void OnRelayPlayerEntered(int actor) = 0;
  virtual void OnRelayPlayerLeft(int actor, int masterActor) = 0;
  virtual void OnRelaySpawn(const RoomView& view) = 0;
  virtual void OnRelayDestroy(int viewID) = 0;
  virtual void OnRelayCall(const RemoteCall& call) = 0;
  virtual void OnRelayDropped(const std::string& cause) = 0;
};

// The requests a client makes of its room server, whatever carries them.
class RoomRequests {
 public:
  virtual ~RoomRequests() = default;
  virtual void RequestConnect(const std::string& gameVersion) = 0;
  virtual void RequestDisconnect() = 0;
  virtual void RequestJoinRandom(int expectedMaxPlayers, const TypedLobby& lobby, const std::string& filter) = 0;
  virtual void RequestJoinRandomOrCreate(int expectedMaxPlayers, const TypedLobby& lobby, const std::string& filter,
                                         const RoomOptions& options) = 0;
  virtual void RequestCreate(const std::string& name, const RoomOptions& options, const TypedLobby& lobby) = 0;
  virtual void RequestJoinOrCreate(const std::string& name, const RoomOptions& options, const TypedLobby& lobby) = 0;
  virtual void RequestJoin(const std::string& name) = 0;
  virtual void RequestLeave() = 0;
  virtual void RequestSetProperties(const RoomProperties& properties) = 0;
  virtual void RequestSetVisible(bool visible) = 0;
  virtual void RequestAddView(const RoomView& view) = 0;
  virtual void RequestRemoveViews(const std::vector<int>& viewIDs) = 0;
  virtual void RequestRelay(const RemoteCall& call, RpcTarget target) = 0;
  virtual void RequestStats() = 0;  // answered by the statistics event
  virtual LobbyStats Stats() const = 0;
};

}  // namespace korvath
