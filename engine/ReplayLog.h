#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/MatchContext.h"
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

  // The replay record: who played the match and every input it applied, as JSON.
  struct LogForSerializing {
    static constexpr size_t MAX_LOG_ENTRIES = 100000;
    // Far above the largest legal record (some 6 MB: a full log and four full card lists).
    static constexpr size_t MAX_RECORD_BYTES = 32u << 20;
    static constexpr int MAX_DEPTH = 8;  // nesting of JSON values; the record itself needs 4

    std::vector<std::string> netPlayer0Cards;  // card ids unlocked for net id 0
    std::vector<std::string> netPlayer1Cards;
    std::vector<std::string> netPlayer0RivalCards;  // pinned rival cards of net id 0
    std::vector<std::string> netPlayer1RivalCards;
    std::string netPlayer0Name;
    std::string netPlayer1Name;
    // The rivals as well, so that a replay sets both sides up as they were; empty: as set up.
    std::string netPlayer0Rival;
    std::string netPlayer1Rival;
    // The campaign level of a campaign match, written only for one; empty: none.
    std::string levelID;
    // The fixed first draft of a brand-new player was dealt, written only when it was.
    bool firstDraft = false;
    // A tutorial's steps shown and taps on its boxes, each as the number of log entries applied
    // before it: a replay under the tutorial's script keeps them in their places between the
    // inputs. Written only for a tutorial.
    std::vector<int32_t> tutorialSteps;
    std::vector<int32_t> tutorialTaps;
    std::vector<LogEntry> log;  // starts with the seed and the start of the match

    std::string ToJson() const;  // one line, keys in the order above
    // Reads a record and checks it like peer data (bounded size and nesting, known kinds, bounded
    // lists, known cards once the tables are loaded, a log that starts the match); none, and why,
    // when it is refused.
    static std::optional<LogForSerializing> FromJson(const std::string& text, std::string& error);
  };

  using OnLoaded = std::function<void(const std::string& key)>;

  // What DownloadFromDatastore loads: the match's stored record, at first the one built into the
  // program.
  static const char* const BUILT_IN_RECORD;
  static constexpr InContext<&MatchContext::storedRecord> storedRecord{};

  // How many inputs from the other device may wait while input is suspended; a legal match holds a
  // few at most.
  static constexpr size_t MAX_QUEUED_INPUTS = 256;

  std::vector<LogEntry> log;
  std::deque<LogEntry> pendingLog;  // taken from the front, one per acceptance of input
  bool firstDraft = false;  // this match dealt a new player's first draft (replayed: its record did)
  // The log's count at each tutorial step shown and at each tap on a tutorial box.
  std::vector<int32_t> tutorialSteps;
  std::vector<int32_t> tutorialTaps;
  // A tutorial's replay: the steps and taps of its record. An entry waits until the steps and
  // taps before it have come (Held), and a tap is due once the entries before it are applied.
  std::vector<int32_t> recordedSteps;
  std::vector<int32_t> recordedTaps;
  bool Held() const;
  bool TapDue() const;
  bool heldBack = false;  // an entry was held back since the last delivery

  // Catching up with the master's log on the device that is not the master: from its request
  // until the master's notice of being in sync, entries come in the master's numbering, and
  // those that arrive ahead of their place wait here (bounded like the queue).
  bool awaitingCatchUp = false;
  int catchUpAskedAt = -1;  // the held count of the request on its way
  std::map<int, LogEntry> aheadOfPlace;

  void RecordData(RemoteCallData data, int playerNetID, int replayID, bool pending);
  int Count() const { return static_cast<int>(log.size()); }  // also the replay id of the next entry
  // Entries applied or queued: the replay id of the next entry to arrive.
  int HeldCount() const { return Count() + static_cast<int>(pendingLog.size()); }

  // Delivers the first queued input; false when the queue is empty or the input held.
  bool CatchUp();
  // On the master: resends log[index] to the other devices as entry index, with the master's count.
  void ReplayFromServerToClient(int index);

  // Whether this kind of input has been recorded, applied or queued.
  bool Holds(RemoteCallType type) const;

  // Replays. No store exists: downloading loads storedRecord under the key "blah".
  void DownloadFromDatastore(const OnLoaded& onSuccess);
  void UploadToDatastore() {}  // does nothing
  // Loads a record: its log becomes this log and both players take their set-up from it.
  void LoadFromData(const std::string& key, const std::string& data, const OnLoaded& onSuccess);
  // The loaded log is applied again: the seed and the start at once, then one entry per acceptance
  // of input.
  void StartReplay();
  // The record of this match: both players as set up and the inputs applied so far.
  LogForSerializing Record() const;
};

}  // namespace korvath
