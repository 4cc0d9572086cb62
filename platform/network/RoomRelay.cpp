/*
 * Runs the rooms on the server's side and answers joins and leaves with messages to the peers.
 * Connect must come first, since requests from a peer with no entry in endpoints_ are dropped. The
 * join and create calls check that the peer is free, find or make a room and meet in Enter; Leave,
 * Disconnect and DropConnection meet in RemoveFromRoom. These two keep a room's actors and peers
 * in step with the room and actor stored per endpoint, which relaying and the statistics rely on.
 * Messages go out through Send, which queues them for a held peer. Nothing here locks, so calls
 * must come one at a time.
 */
#include "platform/network/RoomRelay.h"

#include <algorithm>

#include "platform/network/RoomFilter.h"

namespace korvath {

namespace {

bool SameLobby(const TypedLobby& a, const TypedLobby& b) { return a.name == b.name && a.type == b.type; }

// A maxPlayers of 0 or less means no limit. With a limit of 4, a room of 3 still has a seat and a
// room of 4 has none.
bool HasSeat(const RoomRelay::Room& room) {
  return room.options.maxPlayers <= 0 || static_cast<int>(room.actors.size()) < room.options.maxPlayers;
}

// The properties a lobby filter can see.
RoomProperties ListedProperties(const RoomRelay::Room& room) {
  RoomProperties listed;
  // A property is visible to filters when its key is listed for the lobby and also has a value; a
  // listed key without a value is skipped.
  for (const std::string& key : room.options.customRoomPropertiesForLobby) {
    auto it = room.options.customRoomProperties.find(key);
    if (it != room.options.customRoomProperties.end()) listed.insert(*it);
  }
  return listed;
}

}  // namespace

void RoomRelay::SetHeld(RoomPeer& peer, bool held) {
  Endpoint* endpoint = Find(&peer);
  if (!endpoint) return;
  // The hold stays on during the release, so a message sent meanwhile joins the back of the queue
  // and can't overtake older ones.
  if (!held) Release(peer);
  endpoint->held = held;
}

int RoomRelay::Release(RoomPeer& peer, int count) {
  Endpoint* endpoint = Find(&peer);
  if (!endpoint) return 0;
  int released = 0;
  while (!endpoint->waiting.empty() && (count < 0 || released < count)) {
    // The message leaves the queue before it is handed over, so the queue is already consistent if
    // Arrive leads back into the relay.
    std::function<void()> message = std::move(endpoint->waiting.front());
    endpoint->waiting.pop_front();
    peer.Arrive(std::move(message));
    ++released;
  }
  return released;
}

int RoomRelay::Waiting(const RoomPeer& peer) const {
  auto it = endpoints_.find(&peer);
  return it == endpoints_.end() ? 0 : static_cast<int>(it->second.waiting.size());
}

void RoomRelay::DropConnection(RoomPeer& peer, const std::string& cause) {
  if (!Find(&peer)) return;
  // The room is left while the endpoint still exists, because RemoveFromRoom reads the room and
  // actor from it.
  RemoveFromRoom(&peer);
  endpoints_.erase(&peer);
  // Goes straight to Arrive: the endpoint is gone, so Send would discard this notice.
  peer.Arrive([p = &peer, cause] { p->OnRelayDropped(cause); });
}

const RoomRelay::Room* RoomRelay::FindRoom(const std::string& name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

RoomRelay::Room* RoomRelay::FindRoom(const std::string& name) {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

int RoomRelay::ActorOf(const RoomPeer* peer) const {
  auto it = endpoints_.find(peer);
  return it == endpoints_.end() ? 0 : it->second.actor;
}

void RoomRelay::Send(RoomPeer* peer, std::function<void()> message) {
  Endpoint* endpoint = Find(peer);
  if (!endpoint) return;
  if (endpoint->held) endpoint->waiting.push_back(std::move(message));
  else peer->Arrive(std::move(message));
}

void RoomRelay::SendStats(RoomPeer* peer) {
  // The counts are taken now, not at delivery, so a held peer later sees the figures from the time
  // of sending.
  Send(peer, [peer, stats = Stats()] { peer->OnRelayStats(stats); });
}

// A peer that isn't connected gets false and no failure message; one already in a room gets a
// failure for the given request.
bool RoomRelay::ReadyToEnter(RoomPeer* peer, RoomRequest request) {
  Endpoint* endpoint = Find(peer);
  if (!endpoint) return false;
  if (!endpoint->room) return true;
  Fail(peer, request, "already in room " + endpoint->room->name);  // a peer is in one room at most
  return false;
}

void RoomRelay::Fail(RoomPeer* peer, RoomRequest request, const std::string& message) {
  // The statistics go first, so the peer has current counts by the time it handles the failure.
  SendStats(peer);
  Send(peer, [peer, request, message] { peer->OnRelayRequestFailed(request, message); });
}

RoomRelay::Endpoint* RoomRelay::Find(const RoomPeer* peer) {
  auto it = endpoints_.find(peer);
  return it == endpoints_.end() ? nullptr : &it->second;
}

RoomRelay::Room* RoomRelay::MakeRoom(std::string name, const RoomOptions& options, const TypedLobby& lobby) {
  if (name.empty()) {
    // Skips generated names that a peer has already chosen: if "room-1" was created by name, the
    // first unnamed room becomes "room-2".
    do name = "room-" + std::to_string(++roomsNamed_);
    while (FindRoom(name));
  }
  auto room = std::make_unique<Room>();
  room->name = std::move(name);
  room->options = options;
  room->lobby = lobby;
  // The raw pointer stays valid while rooms_ grows, because the vector moves the unique_ptrs and
  // not the rooms. The name must be unused here, or the older room would lose its entry.
  byName_[room->name] = room.get();
  rooms_.push_back(std::move(room));
  return rooms_.back().get();
}

void RoomRelay::Enter(RoomPeer* peer, Room& room, bool created) {
  Endpoint* endpoint = Find(peer);
  // Numbers are not reused within a room: if actor 2 leaves a room of three, the next to enter is
  // 4. View ids derive from these numbers, so reuse could mix up owners.
  int actor = room.nextActor++;
  // Runs before the newcomer is added to peers, so it isn't told of its own entry.
  for (auto& [other, otherPeer] : room.peers)
    Send(otherPeer, [p = otherPeer, actor] { p->OnRelayPlayerEntered(actor); });
  room.actors.push_back(actor);
  room.peers[actor] = peer;
  // The first peer in becomes master; 0 stands for no master, which is why numbering starts at 1.
  if (room.masterActor == 0) room.masterActor = actor;
  endpoint->room = &room;
  endpoint->actor = actor;
  // Sent after the endpoint points to the room, so the counts already include the newcomer as a
  // player in a room.
  SendStats(peer);
  // Taken after the actor was added. The third to enter gets actors 1, 2, 3, its own number 3 and,
  // if the first is still there, master 1. The spawns follow the join, so existing views arrive
  // once the peer knows its room.
  RoomSnapshot snapshot{room.name, room.actors, actor, room.masterActor};
  Send(peer, [peer, snapshot, created] { peer->OnRelayJoined(snapshot, created); });
  for (const RoomView& view : room.views) Send(peer, [peer, view] { peer->OnRelaySpawn(view); });
  if (observer_) observer_->OnEntered(room, peer, actor);
}

void RoomRelay::RemoveFromRoom(RoomPeer* peer) {
  Endpoint* endpoint = Find(peer);
  if (!endpoint || !endpoint->room) return;
  Room& room = *endpoint->room;
  int actor = endpoint->actor;
  // The endpoint is cleared first, so statistics sent later count the peer as outside a room. The
  // local actor keeps the number for the rest of the clean-up.
  endpoint->room = nullptr;
  endpoint->actor = 0;
  room.peers.erase(actor);
  std::erase(room.actors, actor);
  std::vector<int> gone;
  for (const RoomView& view : room.views)
    if (view.ownerActor == actor) gone.push_back(view.viewID);
  std::erase_if(room.views, [actor](const RoomView& view) { return view.ownerActor == actor; });
  // The lowest remaining number takes over: when master 1 leaves actors 1, 2 and 3, actor 2 is the
  // new master. If another actor leaves, the master stays.
  if (room.masterActor == actor)
    room.masterActor = room.actors.empty() ? 0 : *std::min_element(room.actors.begin(), room.actors.end());
  int master = room.masterActor;
  // The leaver is no longer in peers and gets none of this. The others see its views destroyed
  // before they hear that it left and who is master now.
  for (auto& [other, otherPeer] : room.peers) {
    for (int id : gone) Send(otherPeer, [p = otherPeer, id] { p->OnRelayDestroy(id); });
    Send(otherPeer, [p = otherPeer, actor, master] { p->OnRelayPlayerLeft(actor, master); });
  }
  // An empty room is removed at once. The observer is called while the room still exists, and the
  // name entry goes before the owning pointer because the key is read from the room.
  if (room.actors.empty()) {
    if (observer_) observer_->OnClosed(room);
    byName_.erase(room.name);
    std::erase_if(rooms_, [&room](const std::unique_ptr<Room>& r) { return r.get() == &room; });
  }
}

void RoomRelay::Connect(RoomPeer* peer) {
  // Creates an empty endpoint for a new peer; for one already connected the existing entry is
  // kept, with its room and queue.
  endpoints_[peer];
  SendStats(peer);
  Send(peer, [peer] { peer->OnRelayConnected(); });
}

void RoomRelay::Disconnect(RoomPeer* peer) {
  RemoveFromRoom(peer);
  endpoints_.erase(peer);
}

RoomRelay::Room* RoomRelay::FindOpen(int expectedMaxPlayers, const TypedLobby& lobby, const std::string& filter,
                                     bool& invalid) {
  // The filter text counts for SQL lobbies alone; other lobby types ignore it, so it can't make
  // their search invalid.
  std::optional<RoomFilter> parsed = RoomFilter::Parse(lobby.type == LobbyType::SqlLobby ? filter : "");
  invalid = !parsed;
  if (!parsed) return nullptr;
  for (auto& room : rooms_) {
    if (!SameLobby(room->lobby, lobby) || !room->options.isVisible || !HasSeat(*room)) continue;
    // The expected size must match exactly: asking for 4 passes over a room for 8 even if it has
    // seats. 0 or less accepts any size.
    if (expectedMaxPlayers > 0 && room->options.maxPlayers != expectedMaxPlayers) continue;
    if (parsed->Matches(ListedProperties(*room))) return room.get();
  }
  return nullptr;
}

void RoomRelay::JoinRandom(RoomPeer* peer, int expectedMaxPlayers, const TypedLobby& lobby,
                           const std::string& filter) {
  if (!ReadyToEnter(peer, RoomRequest::JoinRandom)) return;
  bool invalid = false;
  Room* room = FindOpen(expectedMaxPlayers, lobby, filter, invalid);
  if (!room) return Fail(peer, RoomRequest::JoinRandom, invalid ? "invalid filter" : "no match found");
  Enter(peer, *room, false);
}

void RoomRelay::JoinRandomOrCreate(RoomPeer* peer, int expectedMaxPlayers, const TypedLobby& lobby,
                                   const std::string& filter, const RoomOptions& options) {
  if (!ReadyToEnter(peer, RoomRequest::JoinRandom)) return;
  bool invalid = false;
  Room* room = FindOpen(expectedMaxPlayers, lobby, filter, invalid);
  // An invalid filter is reported and doesn't lead to a new room. Both outcomes of this call fail
  // as JoinRandom, even though it may create.
  if (invalid) return Fail(peer, RoomRequest::JoinRandom, "invalid filter");
  if (room) Enter(peer, *room, false);
  else Enter(peer, *MakeRoom("", options, lobby), true);
}

void RoomRelay::Create(RoomPeer* peer, const std::string& name, const RoomOptions& options, const TypedLobby& lobby) {
  if (!ReadyToEnter(peer, RoomRequest::Create)) return;
  if (!name.empty() && FindRoom(name)) return Fail(peer, RoomRequest::Create, "a room named " + name + " exists");
  Enter(peer, *MakeRoom(name, options, lobby), true);
}

void RoomRelay::JoinOrCreate(RoomPeer* peer, const std::string& name, const RoomOptions& options,
                             const TypedLobby& lobby) {
  // The chosen path also decides the request named in a failure: Join for an existing room that is
  // full, Create otherwise.
  if (FindRoom(name)) Join(peer, name);
  else Create(peer, name, options, lobby);
}

void RoomRelay::Join(RoomPeer* peer, const std::string& name) {
  if (!ReadyToEnter(peer, RoomRequest::Join)) return;
  Room* room = FindRoom(name);
  // Visibility isn't checked, so a hidden room can still be entered by name.
  std::string problem = !room ? "no room named " + name : !HasSeat(*room) ? "room " + name + " is full" : "";
  if (!problem.empty()) return Fail(peer, RoomRequest::Join, problem);
  Enter(peer, *room, false);
}

void RoomRelay::Leave(RoomPeer* peer) {
  if (!Find(peer)) return;
  // The endpoint and its hold remain, so the peer can enter another room. A peer in no room gets
  // the same answer.
  RemoveFromRoom(peer);
  SendStats(peer);
  Send(peer, [peer] { peer->OnRelayLeft(); });
}

bool RoomRelay::SetProperties(RoomPeer* peer, const RoomProperties& properties) {
  Endpoint* endpoint = Find(peer);
  if (!endpoint || !endpoint->room) return true;
  // Merges into a copy so that a refusal leaves the room untouched. The limit applies to the
  // merged count: 15 properties plus one new and one changed key make 16 and pass; two new keys
  // make 17 and are refused.
  RoomProperties merged = endpoint->room->options.customRoomProperties;
  for (auto& [key, value] : properties) merged[key] = value;
  if (merged.size() > MAX_ROOM_PROPERTIES) return false;
  endpoint->room->options.customRoomProperties = std::move(merged);
  return true;
}

void RoomRelay::SetVisible(RoomPeer* peer, bool visible) {
  Endpoint* endpoint = Find(peer);
  if (endpoint && endpoint->room) endpoint->room->options.isVisible = visible;
}

bool RoomRelay::AddView(RoomPeer* peer, RoomView view) {
  Endpoint* endpoint = Find(peer);
  if (!endpoint || !endpoint->room) return false;
  Room& room = *endpoint->room;
  // Whatever owner the sender filled in is overwritten before the checks below use it.
  view.ownerActor = endpoint->actor;
  size_t owned = std::count_if(room.views.begin(), room.views.end(),
                               [&](const RoomView& v) { return v.ownerActor == view.ownerActor; });
  // Actor 2 may use 2001 to 2999: 2000 has remainder 0, and 3000 divides to actor 3.
  bool inRange = view.viewID / VIEWS_PER_ACTOR == view.ownerActor && view.viewID % VIEWS_PER_ACTOR != 0;
  bool taken = std::any_of(room.views.begin(), room.views.end(),
                           [&](const RoomView& v) { return v.viewID == view.viewID; });
  if (!inRange || taken || owned >= MAX_VIEWS_PER_ACTOR) return false;
  // Keeping the view in the room lets Enter spawn it for peers that come later. The sender isn't
  // sent its own view.
  room.views.push_back(view);
  for (auto& [actor, other] : room.peers)
    if (other != peer) Send(other, [p = other, view] { p->OnRelaySpawn(view); });
  return true;
}

void RoomRelay::RemoveViews(RoomPeer* peer, const std::vector<int>& viewIDs) {
  Endpoint* endpoint = Find(peer);
  if (!endpoint || !endpoint->room) return;
  Room& room = *endpoint->room;
  int owner = endpoint->actor;
  for (int id : viewIDs) {
    auto removed = std::erase_if(room.views, [&](const RoomView& v) { return v.viewID == id && v.ownerActor == owner; });
    // An id that is unknown, owned by another actor or repeated in the list removes nothing, so
    // the others get no destroy message for it.
    if (removed == 0) continue;
    for (auto& [actor, other] : room.peers)
      if (other != peer) Send(other, [p = other, id] { p->OnRelayDestroy(id); });
  }
}

void RoomRelay::Relay(RoomPeer* peer, RemoteCall call, RpcTarget target) {
  Endpoint* endpoint = Find(peer);
  if (!endpoint || !endpoint->room) return;
  Room& room = *endpoint->room;
  call.senderActor = endpoint->actor;
  // The observer must run before the call is moved into the shared copy below.
  if (observer_) observer_->OnRelayed(room, call, target);
  auto shared = std::make_shared<const RemoteCall>(std::move(call));  // one copy for all recipients
  for (int actor : room.actors) {
    // AllViaServer includes the sender, which gets its own call back in the same order as the
    // others. MasterClient includes the sender when it is the master.
    bool wanted = target == RpcTarget::AllViaServer || (target == RpcTarget::Others && actor != endpoint->actor) ||
                  (target == RpcTarget::MasterClient && actor == room.masterActor);
    if (!wanted) continue;
    // The lookup finds an entry because Enter and RemoveFromRoom change actors and peers together.
    RoomPeer* recipient = room.peers[actor];
    Send(recipient, [recipient, shared] { recipient->OnRelayCall(*shared); });
  }
}

LobbyStats RoomRelay::Stats() const {
  // The total equals players in rooms plus players outside them, as long as endpoints and rooms
  // agree.
  return LobbyStats{countOfRooms(), countOfPlayersInRooms(), countOfPlayersOnMaster(), countOfPlayers()};
}

int RoomRelay::countOfPlayersInRooms() const {
  int players = 0;
  for (auto& room : rooms_) players += static_cast<int>(room->actors.size());
  return players;
}

int RoomRelay::countOfPlayersOnMaster() const {
  int players = 0;
  for (auto& [peer, endpoint] : endpoints_)
    if (!endpoint.room) ++players;
  return players;
}

}  // namespace korvath
