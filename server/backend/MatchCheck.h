#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/GameResult.h"
#include "engine/ReplayLog.h"

namespace korvath {
struct MatchTables;
}

namespace korvath::server {

// A record the server played to its end with the game's own engine.
struct CheckedMatch {
  struct Seat {
    std::string name;
    std::string rivalID;
    std::vector<std::string> unlockedCards;  // the collection the seat was dealt from
    std::vector<std::string> pinnedCards;    // its rival's pinned cards
    std::vector<std::string> boughtCards;
    bool left = false;  // left the match
    int cultureVP = 0, conquestVP = 0, knockouts = 0, abilities = 0;
  };
  int32_t seed = 0;
  std::string levelID;  // the campaign level's, "" for none
  std::vector<std::string> levelCards;  // the collection a campaign level hands the player's seat
  GameResult result = GameResult::LOST;  // for network player 0
  std::array<Seat, 2> seats;             // network players 0 and 1
  std::vector<ReplayLog::LogEntry> log;  // the inputs the match applied, in order

  GameResult ResultOf(int netID) const;  // the outcome as that network player saw it
};

// Plays match records headless, as `korvath replay` does (a tutorial's under its script), one at a
// time: the match engine keeps its state in one current context per process.
class MatchCheck {
 public:
  // The tables of the data folder; throws when they cannot be read.
  MatchCheck();
  ~MatchCheck();

  // The record played through; none, and why, when it is refused or does not end as a whole match.
  std::optional<CheckedMatch> Check(const std::string& recordJson, std::string& why);
  // A tutorial's record played under the tutorial's script: the seed it was played from when it
  // reaches the script's end; none, and why, otherwise.
  std::optional<int32_t> CheckTutorial(const std::string& recordJson, const std::string& tutorialID, std::string& why);

 private:
  std::unique_ptr<MatchTables> tables_;
  std::mutex mutex_;
};

}  // namespace korvath::server
