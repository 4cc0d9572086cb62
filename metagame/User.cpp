#include "metagame/User.h"

#include <algorithm>

namespace korvath {

bool User::HasFlag(const std::string& flag) const { return std::find(flags.begin(), flags.end(), flag) != flags.end(); }

void User::SetFlag(const std::string& flag, bool on) {
  std::erase(flags, flag);
  if (on) flags.push_back(flag);
}

bool User::CompletedTutorial(const std::string& tutorialID) const {
  return std::find(tutorialsCompleted.begin(), tutorialsCompleted.end(), tutorialID) != tutorialsCompleted.end();
}

const std::string& User::SelectedRivalID(const std::string& firstRivalOfTable) {
  if (rivalID.empty()) rivalID = firstRivalOfTable;
  return rivalID;
}

std::vector<std::string> User::GetPinnedCardsForRival(const std::string& rival) { return pinnedCards[rival]; }

}  // namespace korvath
