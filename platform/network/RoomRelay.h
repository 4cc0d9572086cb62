#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/network/IRoomService.h"

namespace korvath {

class RelayRoomClient;

// The in-process room server of the scripted test service. It keeps the rooms (actor numbers in
// joining order, the master client, the networked objects), answers the clients' requests and
// relays remote calls in one total order. Tests control delivery: what the relay sends a held
// client waits here until released, so that device falls behind.
class RoomRelay {
 public:
  struct View {
    int viewID = 0;
    int ownerActor = 0;
    std::string resourceName;
    Vec2 position;
    float rotation = 0;
  };
  struct Room {
    std::string name;
    RoomOptions options;
    TypedLobby lobby;
    std::vector<int> actors;  // in joining order
    int masterActor = 0;
    int nextActor = 1;
    std::vector<View> views;
    std::map<int, RelayRoomClient*> clients;  // by actor number
  };

  RoomRelay() = default;
  RoomRelay(const RoomRelay&) = delete;
  RoomRelay& operator=(const RoomRelay&) = delete;

  // Delivery control. While a client is held, what is sent to it waits here in order; Release
  // hands over up to count waiting messages (all when negative) and keeps the hold; ending the
  // hold releases everything first.
  void SetHeld(RelayRoomClient& client, bool held);
  int Release(RelayRoomClient& client, int count = -1);
  int Waiting(const RelayRoomClient& client) const;
  // The client's connection breaks: the others see it leave; it learns of the loss after what it
  // has already received, and what was waiting for it is lost.
  void DropConnection(RelayRoomClient& client, const std::string& cause);

  const Room* FindRoom(const std::string& name) const;

 private:
  friend class RelayRoomClient;
  struct Endpoint {
    Room* room = nullptr;
    int actor = 0;
    bool held = false;
    std::deque<std::function<void()>> waiting;
  };

  void Send(RelayRoomClient* client, std::function<void()> message);
  Endpoint* Find(const RelayRoomClient* client);
  Room* FindRoom(const std::string& name);
  Room* MakeRoom(std::string name, const RoomOptions& options, const TypedLobby& lobby);
  void Enter(RelayRoomClient* client, Room& room, bool created);
  void RemoveFromRoom(RelayRoomClient* client);

  // Requests of the clients.
  void Connect(RelayRoomClient* client);
  void Disconnect(RelayRoomClient* client);
  void JoinRandom(RelayRoomClient* client, int expectedMaxPlayers, const TypedLobby& lobby, const std::string& filter);
  void Create(RelayRoomClient* client, const std::string& name, const RoomOptions& options, const TypedLobby& lobby);
  void JoinOrCreate(RelayRoomClient* client, const std::string& name, const RoomOptions& options,
                    const TypedLobby& lobby);
  void Join(RelayRoomClient* client, const std::string& name);
  void Leave(RelayRoomClient* client);
  void SetProperties(RelayRoomClient* client, const RoomProperties& properties);
  void SetVisible(RelayRoomClient* client, bool visible);
  void AddView(RelayRoomClient* client, const View& view);
  void RemoveViews(RelayRoomClient* client, const std::vector<int>& viewIDs);
  void Relay(RelayRoomClient* client, const RemoteCall& call, RpcTarget target);

  int countOfRooms() const { return static_cast<int>(rooms_.size()); }
  int countOfPlayersInRooms() const;
  int countOfPlayersOnMaster() const;
  int countOfPlayers() const { return static_cast<int>(endpoints_.size()); }

  std::vector<std::unique_ptr<Room>> rooms_;  // in creation order: random joins fill the oldest
  std::map<const RelayRoomClient*, Endpoint> endpoints_;  // the connected clients
  int roomsNamed_ = 0;
};

}  // namespace korvath
