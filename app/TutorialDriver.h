#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/HeadlessMatch.h"
#include "engine/RemoteCallData.h"
#include "platform/audio/SilentAudioDevice.h"
#include "platform/host/HeadlessHost.h"
#include "platform/sprites/SpriteRegistry.h"

namespace korvath {

class BackendConnection;
class GameEngine;
class Player;
class TutorialMatch;

// Plays a tutorial headless to its end the way a player following its boxes would: every box
// dismissed by a tap is tapped, every pick prompt gets the affordable pool card with the most
// culture and attack, every damage prompt goes on a card that is no culture card where it can,
// and the reward is acknowledged. The profile is the local save in the persistent data folder.
class TutorialDriver {
 public:
  static constexpr int MAX_FRAMES = 20000;

  // A step as it was shown: its title, its text as its hooks filled it and the value of its
  // "Tutorial" metric.
  struct ShownStep {
    std::string title;
    std::string content;
    int metric = 0;
  };

  explicit TutorialDriver(const MatchTables& tables);
  ~TutorialDriver();
  TutorialDriver(const TutorialDriver&) = delete;
  TutorialDriver& operator=(const TutorialDriver&) = delete;

  // Plays until the tutorial match has ended and its reward step is over; false, with error(),
  // for an unknown id, a stall or an error logged on the way. stopAfterSteps > 0 leaves the
  // match (its quit button) once that many steps have been shown.
  bool Play(const std::string& tutorialID, int stopAfterSteps = 0, std::optional<int32_t> seed = std::nullopt);
  // Plays a tutorial's record again under the tutorial's script, every box tapped as it comes and
  // nothing but the record's inputs applied; true when it ends with the script run to its end.
  // False, with error(), for an unknown id, a record refused as malformed, a match that stalls or
  // ends short of the script's end.
  bool Replay(const std::string& tutorialID, const std::string& recordJson);
  ReplayLog::LogForSerializing Record() const;  // what a replay of the tutorial played needs

  // One move a player following the boxes makes now, if any: a tap on a box, a pick, a damage
  // placed, or the reward acknowledged.
  // chooseSacrifice picks the card for the damage waiting instead of the player's own choice.
  using SacrificeChooser = std::function<Direction(const Player& player)>;
  static void PlayOneMove(GameEngine& engine, const SacrificeChooser& chooseSacrifice = nullptr);
  SacrificeChooser chooseSacrifice;

  const std::vector<ShownStep>& shown() const { return shown_; }
  const std::string& error() const { return error_; }
  bool rewardPaid() const;
  TutorialMatch& tutorialMatch() const { return *match_; }
  HeadlessHost& host() { return host_; }

 private:
  bool Open(const std::string& tutorialID, std::optional<int32_t> seed, std::string replayRecord);
  bool Run(int stopAfterSteps);
  void ReplayOneMove(GameEngine& engine);

  const MatchTables& tables_;
  HeadlessHost host_;
  SilentAudioDevice audioDevice_{host_.clock()};
  SpriteRegistry sprites_;
  std::unique_ptr<TutorialMatch> match_;
  std::unique_ptr<BackendConnection> backend_;
  std::vector<ShownStep> shown_;
  std::string error_;
  int logCallback_ = 0;
  bool replaying_ = false;
};

}  // namespace korvath
