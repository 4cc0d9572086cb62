#include "metagame/User.h"

#include <algorithm>

namespace korvath {

bool User::HasFlag(const std::string& flag) const { return std::find(flags.begin(), flags.end(), flag) != flags.end(); }

bool User::CompletedTutorial(const std::string& tutorialID) const {
  return std::find(tutorialsCompleted.begin(), tutorialsCompleted.end(), tutorialID) != tutorialsCompleted.end();
}

}  // namespace korvath
