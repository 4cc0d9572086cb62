#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "scene/LocalMatch.h"

namespace korvath {

class Tutorial;

// A tutorial on a runtime, as the shell's start road sets it up: a one-device match against the
// computer (difficulty 1.0 on the second seat, no loadout), the profile from the local save so
// the completion and the coins are kept offline, the tutorial set and started before the match
// begins, and at its end the reward step. Or a tutorial's record played again under its script.
// One per runtime.
class TutorialMatch {
 public:
  static constexpr float COMPUTER_DIFFICULTY = 1.0f;

  struct Options {
    std::string tutorialID;  // "basicsMerged", "war" or "economy"
    std::optional<int32_t> seed;  // none: drawn as every match seed is
    std::string ticketID;         // the server's ticket of that seed, "" for none
    // A tutorial's record played again under its script: only its inputs are applied, and
    // nothing is booked or saved.
    std::string replayRecord;
    std::shared_ptr<const GameTables> tables;  // the card and rival tables
    std::string botNamesTable;
    std::function<AudioClipPtr(const std::string& key)> makeSound;
    std::function<AudioClipPtr(const std::string& key)> makeMusic;
  };

  // A tutorial id that names no live tutorial is refused: tutorial() is none and Start does nothing.
  TutorialMatch(Runtime& runtime, SpriteRegistry& sprites, Options options);
  ~TutorialMatch();
  TutorialMatch(const TutorialMatch&) = delete;
  TutorialMatch& operator=(const TutorialMatch&) = delete;

  void Start();

  LocalMatch& match() const { return *match_; }
  Tutorial* tutorial() const { return tutorial_; }
  // The match has ended and the reward step is over; the tutorial is cleared then.
  bool ended() const { return ended_; }
  bool rewardPaid() const { return rewardPaid_; }
  // The match ended with the script run to its end (a tutorial left midway has not).
  bool completed() const { return completed_; }

 private:
  void HandleGameOver();

  std::unique_ptr<LocalMatch> match_;
  Tutorial* tutorial_ = nullptr;
  bool ended_ = false;
  bool rewardPaid_ = false;
  bool completed_ = false;
};

}  // namespace korvath
