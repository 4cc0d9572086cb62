#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>

#include "platform/network/RoomRelay.h"
#include "server/backend/Backend.h"

namespace korvath::server {

// The rooms' eye on online matches played on backend tickets: ties each device that presented a
// ticket to the room it enters, and hands the backend the inputs of the match as the room's
// master takes them in: the seed and start it resends, then each new input of a networked
// player's own device, in the room's one order. A closed room's matches are stored. Runs on the
// rooms' I/O thread; rooms without a ticket cost a lookup per call.
class MatchWatch : public RoomRelay::Observer {
 public:
  explicit MatchWatch(Backend& backend) : backend_(backend) {}

  // The peer presented a ticket the backend found good, of accountID.
  void Present(const RoomPeer* peer, std::string ticketID, int64_t accountID);
  void Forget(const RoomPeer* peer);  // its connection is gone

  void OnEntered(const RoomRelay::Room& room, const RoomPeer* peer, int actor) override;
  void OnRelayed(const RoomRelay::Room& room, const RemoteCall& call, RpcTarget target) override;
  void OnClosed(const RoomRelay::Room& room) override;

 private:
  Backend& backend_;
  std::unordered_map<const RoomPeer*, std::pair<std::string, int64_t>> tickets_;
  std::unordered_map<const RoomRelay::Room*, RelayedMatches::RoomID> rooms_;
  RelayedMatches::RoomID nextRoom_ = 1;
};

}  // namespace korvath::server
