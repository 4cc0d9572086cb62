#include "metagame/NewUserAdjustor.h"

#include "metagame/User.h"

#include <cmath>

#include "engine/GameRandom.h"
#include "opponents/PhotonNetworkManager.h"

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

float NewUserAdjustor::WaitTimeBeforeFake() const {
  if (user_.completedMPGames < 3) return 2;
  if (user_.completedMPGames < 6) return 10;
  return PhotonNetworkManager::secondsBeforeFake;
}

int NewUserAdjustor::DisplayedWaitTimeBeforeFake() const {
  if (user_.completedMPGames < 3) return 15;
  if (user_.completedMPGames < 6) return 20;
  return static_cast<int>(std::floor(PhotonNetworkManager::secondsBeforeFake + 5 * GameRandom::Range(-1, 4, false)));
}

float NewUserAdjustor::GetFakeMPDifficulty() const {
  int level = experienceLevel();
  if (level <= EARLY_USER) return 0.4f;
  if (level == MEDIUM_USER) return static_cast<float>(GameRandom::RangeDouble(0.4, 1.0, false));
  return 1.0f;
}

}  // namespace korvath
