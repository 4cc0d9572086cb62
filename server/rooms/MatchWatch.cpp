/*
 * Filters what the room relay reports down to the calls that make up a match's record. A ticket is
 * filed under its peer first; when that peer enters a room, the room gets a number and the ticket
 * is bound to it. From then on relayed calls are checked and passed on as head or input under that
 * number, until the room closes and its record is handed over for keeping.
 */
#include "server/rooms/MatchWatch.h"

#include <algorithm>
#include <limits>

#include "engine/RemoteCallData.h"

namespace korvath::server {

namespace {

constexpr const char* kNetworkPlayer = "NetworkPlayer";  // the networked object of a seat
constexpr const char* kInput = "RpcClientReceiveData";    // an input, new or resent

}  // namespace

// Must come before the peer enters a room, since binding happens only on entry. A second ticket
// from the same peer replaces the first.
void MatchWatch::Present(const RoomPeer* peer, std::string ticketID, int64_t accountID) {
  tickets_[peer] = {std::move(ticketID), accountID};
}

void MatchWatch::Forget(const RoomPeer* peer) { tickets_.erase(peer); }

void MatchWatch::OnEntered(const RoomRelay::Room& room, const RoomPeer* peer, int actor) {
  auto ticket = tickets_.find(peer);
  if (ticket == tickets_.end()) return;
  // Numbers are not reused, unlike a Room's address. The first ticketed room gets 1, a second
  // ticket in it finds 1 again, and the next room gets 2.
  auto [watched, added] = rooms_.try_emplace(&room, nextRoom_);
  if (added) ++nextRoom_;
  backend_.relayed().Bind(watched->second, actor, ticket->second.first, ticket->second.second);
}

// What the devices' networked players take in, and so the master's log: an input on a seat's
// networked player from that seat's own device, and the seed and start resent by the master.
void MatchWatch::OnRelayed(const RoomRelay::Room& room, const RemoteCall& call, RpcTarget target) {
  auto watched = rooms_.find(&room);
  if (watched == rooms_.end() || call.method != kInput) return;
  int16_t t = 0, d = 0;
  int32_t iv = 0, replayID = 0, countOnSender = 0;
  // The values come from a client, so type and direction are checked before they are cast to enums
  // below.
  if (!call.Unpack(t, d, iv, replayID, countOnSender) || !IsRemoteCallType(t) || !IsDirection(d)) return;
  auto view = std::find_if(room.views.begin(), room.views.end(), [&](const RoomView& v) { return v.viewID == call.viewID; });
  if (view == room.views.end() || view->resourceName != kNetworkPlayer) return;
  const RemoteCallData data{static_cast<RemoteCallType>(t), static_cast<Direction>(d), iv};
  const bool start = data.t == RemoteCallType::TYPE_SEED || data.t == RemoteCallType::TYPE_START_GAME;
  RelayedMatches& relayed = backend_.relayed();
  // -1 marks a new input; a resent entry carries its place in the log instead, 0 for the seed and
  // 1 for the start.
  if (replayID == -1) {
    const bool fromOwner = call.senderActor == view->ownerActor;
    const bool fromMaster = call.senderActor == room.masterActor;
    // Others leaves out the sender, so an input the master sends that way does not come back to it
    // and is not recorded.
    const bool reachesMaster = target == RpcTarget::AllViaServer || target == RpcTarget::MasterClient ||
                               (target == RpcTarget::Others && !fromMaster);
    if (fromOwner && !start && reachesMaster) relayed.Input(watched->second, view->ownerActor, data);
    return;
  }
  // Accepts seeds from 1 to 2147483646. Resent entries past the start are ignored, as they were
  // recorded when new.
  const bool head = (replayID == 0 && data.t == RemoteCallType::TYPE_SEED && iv >= 1 &&
                     iv < std::numeric_limits<int32_t>::max()) ||
                    (replayID == 1 && data.t == RemoteCallType::TYPE_START_GAME);
  if (head && call.senderActor == room.masterActor)
    relayed.Head(watched->second, view->ownerActor, call.senderActor, data);
}

void MatchWatch::OnClosed(const RoomRelay::Room& room) {
  auto watched = rooms_.find(&room);
  if (watched == rooms_.end()) return;
  // Copied out first, because the erase invalidates the iterator.
  RelayedMatches::RoomID id = watched->second;
  rooms_.erase(watched);
  backend_.KeepRelayed(id);
}

}  // namespace korvath::server
