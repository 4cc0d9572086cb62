#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/ReplayLog.h"

namespace korvath::server {

// An online match as a room of korvath-server relayed it: the log the master's record holds (its
// seed and start, then every input in the room's one order), each entry on the seat of the
// ticket whose device sent it. Seat 0 is the device that was the master when it sent the seed.
struct RelayedMatch {
  int seat = 0;                       // the seat of the ticket it is kept for
  std::array<int64_t, 2> accounts{};  // the account of each seat's ticket, 0 for none
  std::vector<ReplayLog::LogEntry> log;

  // Whether a match that applied these entries is this one: the same seats and inputs in the same
  // order, as far as it went (the room may have relayed a leave after the end).
  bool Began(const std::vector<ReplayLog::LogEntry>& applied) const;
};

// The matches the rooms are relaying on tickets, while the room lives and until its matches are
// stored. Written by the rooms' I/O thread and read by the backend's workers.
class RelayedMatches {
 public:
  using RoomID = uint64_t;
  static constexpr size_t MAX_INPUTS = ReplayLog::LogForSerializing::MAX_LOG_ENTRIES;

  // The device of actor entered the room on a ticket of accountID. False when the ticket is kept
  // for another room, or the room holds two tickets already.
  bool Bind(RoomID room, int actor, const std::string& ticketID, int64_t accountID);
  // The master (sender) resent the seed or the start of the match on the networked player of
  // owner; the first of each counts, and the seed's sender is seat 0.
  void Head(RoomID room, int owner, int sender, RemoteCallData data);
  // A new input of owner's device, in the room's order; beyond MAX_INPUTS none is kept.
  void Input(RoomID room, int owner, RemoteCallData data);

  // The match relayed on a ticket while its room is kept; none otherwise, or before its start.
  std::optional<RelayedMatch> Find(const std::string& ticketID) const;
  // The room's matches by ticket, to be stored; the room stays until Forget.
  std::vector<std::pair<std::string, RelayedMatch>> Matches(RoomID room) const;
  void Forget(RoomID room);

 private:
  struct Entry {
    int slot = -1;  // the binding of the device that sent it, -1 for a device without one
    RemoteCallData d;
  };
  struct Room {
    std::vector<std::string> tickets;  // slots in binding order, at most two
    std::vector<int64_t> accounts;
    std::map<int, int> slotOfActor;
    int masterSlot = -1;
    std::optional<Entry> seed, start;
    std::vector<Entry> inputs;
  };
  static std::optional<RelayedMatch> MatchOf(const Room& room, int slot);
  static int SlotOf(const Room& room, int actor);

  mutable std::mutex mutex_;
  std::map<RoomID, Room> rooms_;
  std::map<std::string, RoomID> roomOfTicket_;
};

}  // namespace korvath::server
