#include "platform/network/RoomRelay.h"

#include <algorithm>

#include "platform/network/RelayRoomClient.h"
#include "platform/network/RoomFilter.h"

namespace korvath {

namespace {

bool SameLobby(const TypedLobby& a, const TypedLobby& b) { return a.name == b.name && a.type == b.type; }

bool HasSeat(const RoomRelay::Room& room) {
  return room.options.maxPlayers <= 0 || static_cast<int>(room.actors.size()) < room.options.maxPlayers;
}

// The properties a lobby filter can see.
RoomProperties ListedProperties(const RoomRelay::Room& room) {
  RoomProperties listed;
  for (const std::string& key : room.options.customRoomPropertiesForLobby) {
    auto it = room.options.customRoomProperties.find(key);
    if (it != room.options.customRoomProperties.end()) listed.insert(*it);
  }
  return listed;
}

}  // namespace

void RoomRelay::SetHeld(RelayRoomClient& client, bool held) {
  Endpoint* endpoint = Find(&client);
  if (!endpoint) return;
  if (!held) Release(client);
  endpoint->held = held;
}

int RoomRelay::Release(RelayRoomClient& client, int count) {
  Endpoint* endpoint = Find(&client);
  if (!endpoint) return 0;
  int released = 0;
  while (!endpoint->waiting.empty() && (count < 0 || released < count)) {
    std::function<void()> message = std::move(endpoint->waiting.front());
    endpoint->waiting.pop_front();
    client.Arrive(std::move(message));
    ++released;
  }
  return released;
}

int RoomRelay::Waiting(const RelayRoomClient& client) const {
  auto it = endpoints_.find(&client);
  return it == endpoints_.end() ? 0 : static_cast<int>(it->second.waiting.size());
}

void RoomRelay::DropConnection(RelayRoomClient& client, const std::string& cause) {
  if (!Find(&client)) return;
  RemoveFromRoom(&client);
  endpoints_.erase(&client);
  client.Arrive([c = &client, cause] { c->OnRelayDropped(cause); });
}

const RoomRelay::Room* RoomRelay::FindRoom(const std::string& name) const {
  for (auto& room : rooms_)
    if (room->name == name) return room.get();
  return nullptr;
}

RoomRelay::Room* RoomRelay::FindRoom(const std::string& name) {
  return const_cast<Room*>(static_cast<const RoomRelay*>(this)->FindRoom(name));
}

void RoomRelay::Send(RelayRoomClient* client, std::function<void()> message) {
  Endpoint* endpoint = Find(client);
  if (!endpoint) return;
  if (endpoint->held) endpoint->waiting.push_back(std::move(message));
  else client->Arrive(std::move(message));
}

RoomRelay::Endpoint* RoomRelay::Find(const RelayRoomClient* client) {
  auto it = endpoints_.find(client);
  return it == endpoints_.end() ? nullptr : &it->second;
}

RoomRelay::Room* RoomRelay::MakeRoom(std::string name, const RoomOptions& options, const TypedLobby& lobby) {
  if (name.empty()) {
    do name = "room-" + std::to_string(++roomsNamed_);
    while (FindRoom(name));
  }
  auto room = std::make_unique<Room>();
  room->name = std::move(name);
  room->options = options;
  room->lobby = lobby;
  rooms_.push_back(std::move(room));
  return rooms_.back().get();
}

void RoomRelay::Enter(RelayRoomClient* client, Room& room, bool created) {
  Endpoint* endpoint = Find(client);
  int actor = room.nextActor++;
  for (auto& [other, otherClient] : room.clients)
    Send(otherClient, [c = otherClient, actor] { c->OnRelayPlayerEntered(actor); });
  room.actors.push_back(actor);
  room.clients[actor] = client;
  if (room.masterActor == 0) room.masterActor = actor;
  endpoint->room = &room;
  endpoint->actor = actor;
  RelayRoomClient::RoomState state{room.name, room.actors, actor, room.masterActor};
  Send(client, [client, state, created] { client->OnRelayJoined(state, created); });
  for (const View& view : room.views)
    Send(client, [client, view] {
      client->OnRelaySpawn(view.viewID, view.ownerActor, view.resourceName, view.position, view.rotation);
    });
}

void RoomRelay::RemoveFromRoom(RelayRoomClient* client) {
  Endpoint* endpoint = Find(client);
  if (!endpoint || !endpoint->room) return;
  Room& room = *endpoint->room;
  int actor = endpoint->actor;
  endpoint->room = nullptr;
  endpoint->actor = 0;
  room.clients.erase(actor);
  std::erase(room.actors, actor);
  std::vector<int> gone;
  for (const View& view : room.views)
    if (view.ownerActor == actor) gone.push_back(view.viewID);
  std::erase_if(room.views, [actor](const View& view) { return view.ownerActor == actor; });
  if (room.masterActor == actor)
    room.masterActor = room.actors.empty() ? 0 : *std::min_element(room.actors.begin(), room.actors.end());
  int master = room.masterActor;
  for (auto& [other, otherClient] : room.clients) {
    for (int id : gone) Send(otherClient, [c = otherClient, id] { c->OnRelayDestroy(id); });
    Send(otherClient, [c = otherClient, actor, master] { c->OnRelayPlayerLeft(actor, master); });
  }
  if (room.actors.empty())
    std::erase_if(rooms_, [&room](const std::unique_ptr<Room>& r) { return r.get() == &room; });
}

void RoomRelay::Connect(RelayRoomClient* client) {
  endpoints_[client];
  Send(client, [client] { client->OnRelayConnected(); });
}

void RoomRelay::Disconnect(RelayRoomClient* client) {
  RemoveFromRoom(client);
  endpoints_.erase(client);
}

void RoomRelay::JoinRandom(RelayRoomClient* client, int expectedMaxPlayers, const TypedLobby& lobby,
                           const std::string& filter) {
  std::optional<RoomFilter> parsed = RoomFilter::Parse(lobby.type == LobbyType::SqlLobby ? filter : "");
  if (!parsed) {
    Send(client, [client] { client->OnRelayRequestFailed(RelayRoomClient::Request::JoinRandom, "invalid filter"); });
    return;
  }
  for (auto& room : rooms_) {
    if (!SameLobby(room->lobby, lobby) || !room->options.isVisible || !HasSeat(*room)) continue;
    if (expectedMaxPlayers > 0 && room->options.maxPlayers != expectedMaxPlayers) continue;
    if (!parsed->Matches(ListedProperties(*room))) continue;
    Enter(client, *room, false);
    return;
  }
  Send(client, [client] { client->OnRelayRequestFailed(RelayRoomClient::Request::JoinRandom, "no match found"); });
}

void RoomRelay::Create(RelayRoomClient* client, const std::string& name, const RoomOptions& options,
                       const TypedLobby& lobby) {
  if (!name.empty() && FindRoom(name)) {
    Send(client, [client, name] {
      client->OnRelayRequestFailed(RelayRoomClient::Request::Create, "a room named " + name + " exists");
    });
    return;
  }
  Enter(client, *MakeRoom(name, options, lobby), true);
}

void RoomRelay::JoinOrCreate(RelayRoomClient* client, const std::string& name, const RoomOptions& options,
                             const TypedLobby& lobby) {
  if (FindRoom(name)) Join(client, name);
  else Create(client, name, options, lobby);
}

void RoomRelay::Join(RelayRoomClient* client, const std::string& name) {
  Room* room = FindRoom(name);
  std::string problem = !room ? "no room named " + name : !HasSeat(*room) ? "room " + name + " is full" : "";
  if (!problem.empty()) {
    Send(client, [client, problem] { client->OnRelayRequestFailed(RelayRoomClient::Request::Join, problem); });
    return;
  }
  Enter(client, *room, false);
}

void RoomRelay::Leave(RelayRoomClient* client) {
  RemoveFromRoom(client);
  Send(client, [client] { client->OnRelayLeft(); });
}

void RoomRelay::SetProperties(RelayRoomClient* client, const RoomProperties& properties) {
  Endpoint* endpoint = Find(client);
  if (!endpoint || !endpoint->room) return;
  for (auto& [key, value] : properties) endpoint->room->options.customRoomProperties[key] = value;
}

void RoomRelay::SetVisible(RelayRoomClient* client, bool visible) {
  Endpoint* endpoint = Find(client);
  if (endpoint && endpoint->room) endpoint->room->options.isVisible = visible;
}

void RoomRelay::AddView(RelayRoomClient* client, const View& view) {
  Endpoint* endpoint = Find(client);
  if (!endpoint || !endpoint->room) return;
  endpoint->room->views.push_back(view);
  for (auto& [actor, other] : endpoint->room->clients)
    if (other != client)
      Send(other, [c = other, view] {
        c->OnRelaySpawn(view.viewID, view.ownerActor, view.resourceName, view.position, view.rotation);
      });
}

void RoomRelay::RemoveViews(RelayRoomClient* client, const std::vector<int>& viewIDs) {
  Endpoint* endpoint = Find(client);
  if (!endpoint || !endpoint->room) return;
  Room& room = *endpoint->room;
  int owner = endpoint->actor;
  for (int id : viewIDs) {
    auto removed = std::erase_if(room.views, [&](const View& v) { return v.viewID == id && v.ownerActor == owner; });
    if (removed == 0) continue;
    for (auto& [actor, other] : room.clients)
      if (other != client) Send(other, [c = other, id] { c->OnRelayDestroy(id); });
  }
}

void RoomRelay::Relay(RelayRoomClient* client, const RemoteCall& call, RpcTarget target) {
  Endpoint* endpoint = Find(client);
  if (!endpoint || !endpoint->room) return;
  Room& room = *endpoint->room;
  std::vector<RelayRoomClient*> recipients;
  for (int actor : room.actors) {
    bool wanted = target == RpcTarget::AllViaServer || (target == RpcTarget::Others && actor != endpoint->actor) ||
                  (target == RpcTarget::MasterClient && actor == room.masterActor);
    if (wanted) recipients.push_back(room.clients[actor]);
  }
  for (RelayRoomClient* recipient : recipients) Send(recipient, [recipient, call] { recipient->OnRelayCall(call); });
}

int RoomRelay::countOfPlayersInRooms() const {
  int players = 0;
  for (auto& room : rooms_) players += static_cast<int>(room->actors.size());
  return players;
}

int RoomRelay::countOfPlayersOnMaster() const {
  int players = 0;
  for (auto& [client, endpoint] : endpoints_)
    if (!endpoint.room) ++players;
  return players;
}

}  // namespace korvath
