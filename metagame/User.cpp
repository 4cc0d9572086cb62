#include "metagame/User.h"

#include <algorithm>

namespace korvath {

bool User::HasFlag(const std::string& flag) const { return std::find(flags.begin(), flags.end(), flag) != flags.end(); }

bool User::CompletedTutorial(const std::string& tutorialID) const {
  return std::find(tutorialsCompleted.begin(), tutorialsCompleted.end(), tutorialID) != tutorialsCompleted.end();
}

}  // namespace korvath

namespace korvath {

void User::UserStatsData::UpdateUserStatsData(int newScore, int newWins, int newLosses, int newAbandons, int newTies,
                                              int newPosition, int newEntryCount) {
  score = newScore;
  wins = newWins;
  losses = newLosses;
  abandons = newAbandons;
  ties = newTies;
  position = newPosition;
  leaderboardEntryCount = newEntryCount;
}

}  // namespace korvath
