#pragma once

#include <map>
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
  std::vector<std::string> unlockedCards;  // the cards the user owns
  std::string rivalID;                     // the selected rival; see SelectedRivalID
  std::map<std::string, std::vector<std::string>> pinnedCards;  // each rival's pinned cards, by rival id

  bool HasFlag(const std::string& flag) const;
  void SetFlag(const std::string& flag, bool on);  // adds it once, or removes it
  bool CompletedTutorial(const std::string& tutorialID) const;
  // The selected rival; when none is selected it becomes, and is stored as, the first of the table.
  const std::string& SelectedRivalID(const std::string& firstRivalOfTable);
  // The rival's pinned cards, its record made when missing.
  std::vector<std::string> GetPinnedCardsForRival(const std::string& rivalID);
  std::vector<std::string> pinnedCardsForSelectedRival() { return GetPinnedCardsForRival(rivalID); }
};

}  // namespace korvath
