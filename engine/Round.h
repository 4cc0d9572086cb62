#pragma once

#include <string>
#include <vector>

namespace korvath {

// The kind of a round.
enum class RoundType {
  NONE = 0,  // an ordinary round
  LAST_ROUND = 5,
};

// The rules of the current round: what scoring pays, what the conquest chests pay, and the texts
// of the round kind. The engine builds a new one at every round start.
class Round {
 public:
  float vpPerCul = 0;
  float vpPerMil = 0;
  float vpPerGold = 0;
  std::vector<int> vpPerConquest;    // by conquest chest
  std::vector<int> goldPerConquest;  // by conquest chest
  std::string description;
  std::string shortDescription;
  std::string cardTypeWithDiscount;  // cards of this type cost no gold; empty in every round kind

  // Fills the record from the engine's rule constants and its currentRound.
  void Setup(RoundType type);

  // What a conquest chest pays; 0 for a chest past the round's table.
  int VPForConquest(int chest) const { return Entry(vpPerConquest, chest); }
  int GoldForConquest(int chest) const { return Entry(goldPerConquest, chest); }

 private:
  static int Entry(const std::vector<int>& table, int chest);
};

}  // namespace korvath
