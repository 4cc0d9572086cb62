#pragma once

namespace korvath {

class User;

// Gentler first matches for new players, read from the profile's finished-game counters.
class NewUserAdjustor {
 public:
  enum ExperienceLevel { NEW_USER = 0, EARLY_USER = 1, MEDIUM_USER = 2, LATE_USER = 3 };

  explicit NewUserAdjustor(const User& user) : user_(user) {}

  int experienceLevel() const;  // from the solo and online games finished together
  static bool IsNewOrEarlyUser(int experienceLevel);
  // Turn times in seconds: longer while either side is new or early.
  int GetTimePerTurn(int remotePlayerUserExperienceLevel) const;
  int GetTimePerCombatTurn(int remotePlayerUserExperienceLevel) const;
  // Matchmaking: how long a player waits alone in an own public room before the disguised
  // computer game, the wait shown to the player, and that computer's difficulty.
  float WaitTimeBeforeFake() const;
  int DisplayedWaitTimeBeforeFake() const;
  float GetFakeMPDifficulty() const;

 private:
  bool EitherSideNewOrEarly(int remotePlayerUserExperienceLevel) const;

  const User& user_;
};

}  // namespace korvath
