#pragma once

#include <cstdint>
#include <vector>

#include "engine/RemoteCallData.h"

namespace korvath {

// The match's inputs on this device: every input applied, in the order applied, and the queue of
// inputs that arrived while the engine had input suspended.
class ReplayLog {
 public:
  struct LogEntry {
    int32_t id = -1;   // the replay id
    int32_t pnid = 0;  // net id of the player whose input it is
    RemoteCallData d;
  };

  std::vector<LogEntry> log;
  std::vector<LogEntry> pendingLog;

  void RecordData(RemoteCallData data, int playerNetID, int replayID, bool pending);
  int Count() const { return static_cast<int>(log.size()); }  // also the replay id of the next entry

  // Delivers the first queued input; false when the queue is empty.
  bool CatchUp();
  // On the master: resends log[index] to the other devices, with the master's count.
  void ReplayFromServerToClient(int index);

  // Whether this kind of input has been recorded, applied or queued.
  bool Holds(RemoteCallType type) const;
};

}  // namespace korvath
