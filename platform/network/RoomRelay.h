#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/network/RoomPeer.h"

namespace korvath {

// The rooms of a room server: actor numbers in joining order, the master client and its
// hand-over, the networked objects, and remote calls relayed in one total order per room. Every
// call and object is stamped with the actor of the peer that sent it, so no peer speaks for
// another. Serves the in-process scripted test service and korvath-server alike. Tests control
// delivery: what the relay sends a held peer waits here until released, so that device falls behind.
class RoomRelay {
 public:
  static constexpr int VIEWS_PER_ACTOR = 1000;  // a view id is its owner's actor times this plus a count
  static constexpr size_t MAX_VIEWS_PER_ACTOR = 16;
  static constexpr size_t MAX_ROOM_PROPERTIES = 16;  // custom properties of one room, however set

  struct Room {
    std::string name;
    RoomOptions options;
    TypedLobby lobby;
    std::vector<int> actors;  // in joining order
    int masterActor = 0;
    int nextActor = 1;
    std::vector<RoomView> views;
    std::map<int, RoomPeer*> peers;  // by actor number
  };

  // Told what happens in the rooms, in each room's one order. It runs inside the relay's calls:
  // it may read the room, never call the relay.
  class Observer {
   public:
    virtual ~Observer() = default;
    virtual void OnEntered(const Room& room, const RoomPeer* peer, int actor) = 0;
    // A call as relayed, stamped with its sender, before it reaches anyone.
    virtual void OnRelayed(const Room& room, const RemoteCall& call, RpcTarget target) = 0;
    virtual void OnClosed(const Room& room) = 0;  // its last peer left; it is gone after this
  };

  RoomRelay() = default;
  RoomRelay(const RoomRelay&) = delete;
  RoomRelay& operator=(const RoomRelay&) = delete;

  // Delivery control. While a peer is held, what is sent to it waits here in order; Release
  // hands over up to count waiting messages (all when negative) and keeps the hold; ending the
  // hold releases everything first.
  void SetHeld(RoomPeer& peer, bool held);
  int Release(RoomPeer& peer, int count = -1);
  int Waiting(const RoomPeer& peer) const;
  // The peer's connection breaks: the others see it leave; it learns of the loss after what it
  // has already received, and what was waiting for it is lost.
  void DropConnection(RoomPeer& peer, const std::string& cause);

  const Room* FindRoom(const std::string& name) const;
  void SetObserver(Observer* observer) { observer_ = observer; }

  // Requests of the peers. Disconnect forgets the peer without a word to it.
  void Connect(RoomPeer* peer);
  void Disconnect(RoomPeer* peer);
  void JoinRandom(RoomPeer* peer, int expectedMaxPlayers, const TypedLobby& lobby, const std::string& filter);
  // The random join, and when no room fits a new room with the options, in one step: of two peers
  // searching at once the first makes the room and the second joins it.
  void JoinRandomOrCreate(RoomPeer* peer, int expectedMaxPlayers, const TypedLobby& lobby, const std::string& filter,
                          const RoomOptions& options);
  void Create(RoomPeer* peer, const std::string& name, const RoomOptions& options, const TypedLobby& lobby);
  void JoinOrCreate(RoomPeer* peer, const std::string& name, const RoomOptions& options, const TypedLobby& lobby);
  void Join(RoomPeer* peer, const std::string& name);
  void Leave(RoomPeer* peer);
  // False, with nothing changed, when the room would hold more than MAX_ROOM_PROPERTIES.
  bool SetProperties(RoomPeer* peer, const RoomProperties& properties);
  void SetVisible(RoomPeer* peer, bool visible);
  // False, with nothing changed, for an id outside the sender's range, one in use, or too many.
  bool AddView(RoomPeer* peer, RoomView view);
  void RemoveViews(RoomPeer* peer, const std::vector<int>& viewIDs);
  void Relay(RoomPeer* peer, RemoteCall call, RpcTarget target);

  // The actor a connected peer has in its room (0 outside one).
  int ActorOf(const RoomPeer* peer) const;

  LobbyStats Stats() const;
  int countOfRooms() const { return static_cast<int>(rooms_.size()); }
  int countOfPlayersInRooms() const;
  int countOfPlayersOnMaster() const;
  int countOfPlayers() const { return static_cast<int>(endpoints_.size()); }

  // The lobby statistics as an event to peer (a connected peer's request).
  void SendStats(RoomPeer* peer);

 private:
  struct Endpoint {
    Room* room = nullptr;
    int actor = 0;
    bool held = false;
    std::deque<std::function<void()>> waiting;
  };

  void Send(RoomPeer* peer, std::function<void()> message);
  Endpoint* Find(const RoomPeer* peer);
  Room* FindRoom(const std::string& name);
  // The oldest room a random join may enter; none when none fits. Sets invalid for a bad filter.
  Room* FindOpen(int expectedMaxPlayers, const TypedLobby& lobby, const std::string& filter, bool& invalid);
  Room* MakeRoom(std::string name, const RoomOptions& options, const TypedLobby& lobby);
  void Enter(RoomPeer* peer, Room& room, bool created);
  void RemoveFromRoom(RoomPeer* peer);
  void Fail(RoomPeer* peer, RoomRequest request, const std::string& message);
  bool ReadyToEnter(RoomPeer* peer, RoomRequest request);  // connected and in no room yet

  std::vector<std::unique_ptr<Room>> rooms_;  // in creation order: random joins fill the oldest
  std::map<std::string, Room*> byName_;
  std::unordered_map<const RoomPeer*, Endpoint> endpoints_;  // the connected peers
  int roomsNamed_ = 0;
  Observer* observer_ = nullptr;
};

}  // namespace korvath
