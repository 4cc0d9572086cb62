#pragma once

#include <string>
#include <vector>

namespace korvath {

// The signed-in player's profile.
class User {
 public:
  std::string userID;
  std::string displayName;
  std::vector<std::string> flags;  // named per-user switches such as "FastMode"
  std::vector<std::string> tutorialsCompleted;  // ids of the tutorials the user has finished
  int completedSoloGames = 0;
  int completedMPGames = 0;
  bool admin = false;                      // operators wait for a real opponent without limit
  std::vector<std::string> unlockedCards;  // ids of the cards the user owns
  std::vector<std::string> customEmotes;   // the user's own chat messages ("" while not yet written)

  bool HasFlag(const std::string& flag) const;
  bool CompletedTutorial(const std::string& tutorialID) const;
};

}  // namespace korvath
