#include "metagame/NewUserAdjustor.h"

#include "metagame/User.h"

namespace korvath {

int NewUserAdjustor::experienceLevel() const {
  int games = user_.completedSoloGames + user_.completedMPGames;
  if (games <= 0) return NEW_USER;
  if (games <= 3) return EARLY_USER;
  if (games <= 10) return MEDIUM_USER;
  return LATE_USER;
}

bool NewUserAdjustor::IsNewOrEarlyUser(int experienceLevel) {
  return experienceLevel == NEW_USER || experienceLevel == EARLY_USER;
}

bool NewUserAdjustor::EitherSideNewOrEarly(int remotePlayerUserExperienceLevel) const {
  return IsNewOrEarlyUser(remotePlayerUserExperienceLevel) || IsNewOrEarlyUser(experienceLevel());
}

int NewUserAdjustor::GetTimePerTurn(int remotePlayerUserExperienceLevel) const {
  return EitherSideNewOrEarly(remotePlayerUserExperienceLevel) ? 45 : 30;
}

int NewUserAdjustor::GetTimePerCombatTurn(int remotePlayerUserExperienceLevel) const {
  return EitherSideNewOrEarly(remotePlayerUserExperienceLevel) ? 60 : 45;
}

}  // namespace korvath
