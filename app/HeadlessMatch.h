#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/AutoSeats.h"
#include "app/MatchSummary.h"
#include "engine/ReplayLog.h"
#include "platform/audio/SilentAudioDevice.h"
#include "platform/host/HeadlessHost.h"
#include "platform/sprites/SpriteRegistry.h"
#include "scene/LocalMatch.h"

namespace korvath {

class LocalMatch;

// The card, rival and bot-name tables a match is played with.
struct MatchTables {
  std::shared_ptr<const GameTables> cardsAndRivals;  // read and checked once, shared by every match
  std::string botNames;
  std::string wordList;  // the word filter's list: wordlist.txt, empty when the folder has none

  // From cards.csv, rivals.csv and botnames.txt in dir; none, and why, when one cannot be read or
  // the card or rival table would not load cleanly.
  static std::optional<MatchTables> Read(const std::filesystem::path& dir, std::string& error);
};

// One whole match without a window: a new one-device match from a seed with both seats played by
// the game's own automatic choices, an online match found by matchmaking on a room server with
// this device's seat played so, or a recorded match played again. Every frame of a match advances
// the clock by a minute, so every animation and pause ends within the frame it runs out in; online
// the clock runs in real time while the room is being found, while a seat is disconnected and
// while this device's turn timer runs with nothing of its own to play out.
// One match per object; matches run one after another, never side by side.
class HeadlessMatch {
 public:
  static constexpr int MAX_FRAMES = 20000;  // a match takes some 550; one that needs this many has stalled
  static constexpr double MAX_ONLINE_SECONDS = 300;  // an online match, its search included
  static constexpr double LINGER_SECONDS = 5;        // the master waits this long for the other to leave

  explicit HeadlessMatch(const MatchTables& tables);

  // Set before an offline match: both seats own every card of the table, as with the developer
  // cheat. A replay takes its seats' cards from its record.
  bool allCardsUnlocked = false;

  ~HeadlessMatch();
  HeadlessMatch(const HeadlessMatch&) = delete;
  HeadlessMatch& operator=(const HeadlessMatch&) = delete;

  // Plays until the match has ended; false, with error() telling why, when it stalls or an error
  // is logged on the way. Seats of a computer kind are played by the computer player.
  // rivalIDs seat those rivals on net ids 0 and 1; an empty one is drawn from the seed. A rival
  // the table does not hold is refused (rivalRefused()) and plays nothing.
  bool Play(int32_t seed, const SeatKinds& seats = {SeatKind::Random, SeatKind::Random},
            const std::array<std::string, 2>& rivalIDs = {});
  bool rivalRefused() const { return rivalRefused_; }
  // Plays a campaign level: net id 0 is played as seat0 says, net id 1 by the level's computer
  // player. A level id that no campaign holds is refused (levelRefused()) and plays nothing.
  bool PlayLevel(const std::string& levelID, std::optional<int32_t> seed, SeatKind seat0 = SeatKind::Random);
  bool levelRefused() const { return levelRefused_; }
  // Finds a room on the server (a friend room for a password), plays this device's seat (of the
  // seat kind) to the end and leaves. The seed is drawn by the room's master: this one if it
  // becomes the master. A backend's match ticket is presented in the room ("" for none).
  bool PlayOnline(const ServerAddress& server, std::optional<int32_t> seed, const std::string& friendPassword,
                  const std::string& userID, SeatKind seat = SeatKind::Random, const std::string& matchTicket = "");
  // Plays the record again, as the shell's replay road does: nothing but its inputs are applied.
  // A record refused as malformed (recordRefused()) plays nothing.
  bool Replay(const std::string& recordJson);
  bool recordRefused() const { return recordRefused_; }

  MatchSummary Summary() const;
  ReplayLog::LogForSerializing Record() const;  // what a replay of this match needs
  const std::string& error() const { return error_; }
  int frames() const { return frames_; }
  LocalMatch& match() const { return *match_; }

 private:
  // Builds the match; the tables are this match's own.
  void Open(LocalMatch::Options options);
  bool Run();
  double FrameSeconds();  // the clock's step for the next frame
  void Linger();

  const MatchTables& tables_;
  HeadlessHost host_;
  SilentAudioDevice audioDevice_{host_.clock()};
  SpriteRegistry sprites_;  // declared by the match, drawn procedurally
  std::unique_ptr<LocalMatch> match_;
  std::string error_;
  bool recordRefused_ = false;
  bool rivalRefused_ = false;
  bool levelRefused_ = false;
  int frames_ = 0;
  int logCallback_ = 0;
  WebSocketRoomClient* online_ = nullptr;
  std::chrono::steady_clock::time_point started_, lastFrame_;
};

}  // namespace korvath
