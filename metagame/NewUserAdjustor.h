#pragma once

namespace korvath {

class User;

// Gentler first matches for new players, read from the profile's finished-game counters.
class NewUserAdjustor {
 public:
  enum ExperienceLevel { NEW_USER = 0, EARLY_USER = 1, MEDIUM_USER = 2, LATE_USER = 3 };

  explicit NewUserAdjustor(const User& user) : user_(user) {}

  int experienceLevel() const;  // from the solo and online games finished together
  bool HasCompletedNumGames(int games) const;
  static bool IsNewOrEarlyUser(int experienceLevel);
  // Turn times in seconds: longer while either side is new or early.
  int GetTimePerTurn(int remotePlayerUserExperienceLevel) const;
  int GetTimePerCombatTurn(int remotePlayerUserExperienceLevel) const;
  // The computer's difficulty in the disguised online game: gentle for new players.
  float GetFakeMPDifficulty() const;
  // The real and the shown wait before a public room starts the disguised game; secondsBeforeFake
  // is the room manager's.
  float WaitTimeBeforeFake(float secondsBeforeFake) const;
  int DisplayedWaitTimeBeforeFake(float secondsBeforeFake) const;
  // A brand-new player's first eight draws against the computer are fixed (shuffled on the
  // match's replayable generator).
  void SetupFirstDraft() const;

 private:
  bool EitherSideNewOrEarly(int remotePlayerUserExperienceLevel) const;

  const User& user_;
};

}  // namespace korvath
