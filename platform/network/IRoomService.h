#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/network/RemoteCall.h"
#include "platform/runtime/Geometry.h"

namespace korvath {

class RoomServiceCallbacks;
class SceneObject;

// The client's detailed connection state.
enum class ClientState { Disconnected, ConnectingToMaster, ConnectedToMaster, Joining, Joined, Leaving };

enum class LobbyType { Default, SqlLobby };  // an SQL lobby filters random joins on listed properties

struct TypedLobby {
  std::string name;  // "" is the default lobby
  LobbyType type = LobbyType::Default;
};

using RoomProperties = std::map<std::string, int32_t>;

struct RoomOptions {
  int maxPlayers = 0;  // 0: no limit
  bool isVisible = true;  // listed in its lobby (random joins find only listed rooms)
  RoomProperties customRoomProperties;
  std::vector<std::string> customRoomPropertiesForLobby;  // the properties a lobby filter can see
};

// The realtime room service client: connection, lobby statistics, rooms, the master client,
// networked objects with the same view id on every device, and remote calls by method name.
// Every implementation has an offline mode: switching it on reports a master connection at once,
// and any join then enters a local room of this one device, which is its master. Events and
// remote calls reach the game on the main thread, queued until Pump() (which the implementations
// also run at the start of every frame); offline remote calls are delivered at once.
class IRoomService {
 public:
  virtual ~IRoomService() = default;

  // Connection.
  virtual void Connect(const std::string& gameVersion) = 0;
  virtual void SetResendSettings(int maxResendsBeforeDisconnect, int quickResends) = 0;
  virtual void Disconnect() = 0;  // also ends offline mode
  virtual ClientState state() const = 0;
  bool IsConnecting() const { return state() == ClientState::ConnectingToMaster; }
  bool IsConnectedAndReady() const {
    return state() == ClientState::ConnectedToMaster || state() == ClientState::Joined;
  }
  virtual void SetOfflineMode(bool offline) = 0;
  virtual bool offlineMode() const = 0;

  // Statistics of the whole service (0 while offline).
  virtual int countOfRooms() const = 0;
  virtual int countOfPlayersInRooms() const = 0;
  virtual int countOfPlayersOnMaster() const = 0;  // connected, in no room
  virtual int countOfPlayers() const = 0;
  // Asks the service for fresh statistics; they arrive with a later frame.
  virtual void RefreshLobbyStats() = 0;

  // Rooms. Results arrive as events. A random join fills the oldest listed room that has a seat,
  // the expected size (0: any), and, in an SQL lobby, properties that meet the filter (for example
  // "C0 >= 110 AND C0 <= 130 AND C1 = 7").
  virtual void JoinRandomRoom(int expectedMaxPlayers, const TypedLobby& lobby, const std::string& sqlFilter) = 0;
  virtual void JoinOrCreateRoom(const std::string& name, const RoomOptions& options, const TypedLobby& lobby) = 0;
  // A random join that, when no room fits, creates one with the options in the same step on the
  // service: two clients searching at once meet instead of each making a room of its own.
  virtual void JoinRandomOrCreateRoom(int expectedMaxPlayers, const TypedLobby& lobby, const std::string& sqlFilter,
                                      const RoomOptions& options) = 0;
  // A name of "" lets the service name the room.
  virtual void CreateRoom(const std::string& name, const RoomOptions& options, const TypedLobby& lobby) = 0;
  virtual void JoinRoom(const std::string& name) = 0;
  virtual void LeaveRoom() = 0;
  virtual bool inRoom() const = 0;
  virtual std::string roomName() const = 0;
  virtual int roomPlayerCount() const = 0;
  virtual void SetRoomProperties(const RoomProperties& properties) = 0;  // merged into the current room's
  virtual void SetRoomVisible(bool visible) = 0;

  // The devices of the current room, by actor number (0 outside a room).
  virtual int localActorNumber() const = 0;
  virtual int masterClientActorNumber() const = 0;
  bool isMasterClient() const { return inRoom() && localActorNumber() == masterClientActorNumber(); }

  // Networked objects: built from the runtime's template of that name (which must carry a
  // NetworkView) on every device of the room; owned by this device. Null outside a room.
  virtual SceneObject* Instantiate(const std::string& resourceName, Vec2 position, float rotation) = 0;
  virtual void DestroyPlayerObjects() = 0;  // this device's networked objects, on every device

  // Remote calls (NetworkView::RPC ends here).
  virtual void SendRemoteCall(int viewID, const std::string& method, RpcTarget target, RoomValues args) = 0;

  // Events.
  virtual void AddCallbackTarget(RoomServiceCallbacks* target) = 0;
  virtual void RemoveCallbackTarget(RoomServiceCallbacks* target) = 0;
  virtual void Pump() = 0;  // delivers every queued event and call
};

}  // namespace korvath
