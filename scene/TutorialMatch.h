#pragma once

#include <functional>
#include <memory>
#include <string>

#include "scene/LocalMatch.h"

namespace korvath {

class Tutorial;

// A tutorial on a runtime, as the shell's start road sets it up: a one-device match against the
// computer (difficulty 1.0 on the second seat, no loadout), the profile from the local save so
// the completion and the coins are kept offline, the tutorial set and started before the match
// begins, and at its end the reward step. One per runtime.
class TutorialMatch {
 public:
  static constexpr float COMPUTER_DIFFICULTY = 1.0f;

  struct Options {
    std::string tutorialID;  // "basicsMerged", "war" or "economy"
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

 private:
  void HandleGameOver();

  std::unique_ptr<LocalMatch> match_;
  Tutorial* tutorial_ = nullptr;
  bool ended_ = false;
  bool rewardPaid_ = false;
};

}  // namespace korvath
