/*
 * Records what rooms relay, so that a match can be rebuilt for each of its tickets. Bind ties a
 * ticket and an actor to a slot, Head and Input store calls by slot, and MatchOf turns slots into
 * seats. Bind has to come first, as calls for an unknown room are dropped. One mutex guards the
 * rooms and the ticket index; SlotOf and MatchOf run with it held.
 */
#include "server/backend/RelayedMatches.h"

namespace korvath::server {

// True when applied is a prefix of log, so an empty list passes and a longer one fails.
bool RelayedMatch::Began(const std::vector<ReplayLog::LogEntry>& applied) const {
  if (applied.size() > log.size()) return false;
  for (size_t i = 0; i < applied.size(); ++i)
    if (applied[i].pnid != log[i].pnid || applied[i].d != log[i].d) return false;
  return true;
}

bool RelayedMatches::Bind(RoomID room, int actor, const std::string& ticketID, int64_t accountID) {
  std::lock_guard lock(mutex_);
  auto kept = roomOfTicket_.find(ticketID);
  // A ticket stays with its first room until Forget.
  if (kept != roomOfTicket_.end() && kept->second != room) return false;
  Room& watched = rooms_[room];
  int slot = 0;
  while (slot < static_cast<int>(watched.tickets.size()) && watched.tickets[static_cast<size_t>(slot)] != ticketID) ++slot;
  if (slot == static_cast<int>(watched.tickets.size())) {
    // Two tickets fill a room; one already bound finds its slot above and never gets here.
    if (watched.tickets.size() == 2) return false;
    watched.tickets.push_back(ticketID);
    watched.accounts.push_back(accountID);
    roomOfTicket_[ticketID] = room;
  }
  watched.slotOfActor[actor] = slot;  // a device that comes back plays on in its seat
  return true;
}

int RelayedMatches::SlotOf(const Room& room, int actor) {
  auto it = room.slotOfActor.find(actor);
  return it == room.slotOfActor.end() ? -1 : it->second;
}

void RelayedMatches::Head(RoomID room, int owner, int sender, RemoteCallData data) {
  std::lock_guard lock(mutex_);
  auto it = rooms_.find(room);
  if (it == rooms_.end()) return;
  Room& watched = it->second;
  // Whatever is not a seed counts as the start; the first of each kind stays.
  std::optional<Entry>& head = data.t == RemoteCallType::TYPE_SEED ? watched.seed : watched.start;
  if (head) return;
  head = Entry{SlotOf(watched, owner), data};
  if (data.t == RemoteCallType::TYPE_SEED) watched.masterSlot = SlotOf(watched, sender);
}

void RelayedMatches::Input(RoomID room, int owner, RemoteCallData data) {
  std::lock_guard lock(mutex_);
  auto it = rooms_.find(room);
  if (it == rooms_.end() || it->second.inputs.size() >= MAX_INPUTS) return;
  it->second.inputs.push_back(Entry{SlotOf(it->second, owner), data});
}

std::optional<RelayedMatch> RelayedMatches::MatchOf(const Room& room, int slot) {
  // The master slot is known only if the seed's sender was bound.
  if (!room.seed || !room.start || room.masterSlot < 0) return std::nullopt;
  // The master sits at seat 0: with masterSlot 1, slot 1 maps to 0 and slot 0 to 1, while an
  // unbound -1 stays -1.
  auto seat = [&room](int of) { return of < 0 ? -1 : of == room.masterSlot ? 0 : 1; };
  RelayedMatch match;
  match.seat = seat(slot);
  for (size_t s = 0; s < room.tickets.size(); ++s)
    match.accounts[static_cast<size_t>(seat(static_cast<int>(s)))] = room.accounts[s];
  auto add = [&](const Entry& entry) {
    match.log.push_back(ReplayLog::LogEntry{static_cast<int32_t>(match.log.size()), seat(entry.slot), entry.d});
  };
  add(*room.seed);
  add(*room.start);
  for (const Entry& entry : room.inputs) add(entry);
  return match;
}

std::optional<RelayedMatch> RelayedMatches::Find(const std::string& ticketID) const {
  std::lock_guard lock(mutex_);
  auto kept = roomOfTicket_.find(ticketID);
  if (kept == roomOfTicket_.end()) return std::nullopt;
  // at() finds the room because Bind and Forget change both maps together.
  const Room& room = rooms_.at(kept->second);
  for (size_t slot = 0; slot < room.tickets.size(); ++slot)
    if (room.tickets[slot] == ticketID) return MatchOf(room, static_cast<int>(slot));
  return std::nullopt;
}

std::vector<std::pair<std::string, RelayedMatch>> RelayedMatches::Matches(RoomID room) const {
  std::lock_guard lock(mutex_);
  std::vector<std::pair<std::string, RelayedMatch>> matches;
  auto it = rooms_.find(room);
  if (it == rooms_.end()) return matches;
  // Both tickets get the same log and differ in seat.
  for (size_t slot = 0; slot < it->second.tickets.size(); ++slot)
    if (auto match = MatchOf(it->second, static_cast<int>(slot))) matches.emplace_back(it->second.tickets[slot], std::move(*match));
  return matches;
}

void RelayedMatches::Forget(RoomID room) {
  std::lock_guard lock(mutex_);
  auto it = rooms_.find(room);
  if (it == rooms_.end()) return;
  // The index is cleared first, while the room's ticket list still exists.
  for (const std::string& ticket : it->second.tickets) roomOfTicket_.erase(ticket);
  rooms_.erase(it);
}

}  // namespace korvath::server
