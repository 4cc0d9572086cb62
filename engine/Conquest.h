#pragma once

#include <vector>

namespace korvath {

class Round;

// One conquest chest that has a winner.
struct ConquestAward {
  int chest = 0;   // the chest's index among the contested chests
  int winner = 0;  // net id of the winner; net player 0 on a tie
  bool tie = false;  // both players win the chest, each in full
  // The attacker each player spends on the chest, as an index into his attacker list; -1 for none.
  int spent0 = -1;
  int spent1 = -1;
  int vp = 0;
  int gold = 0;
  bool operator==(const ConquestAward&) const = default;
};

// The conquest's award rule: each chest in turn goes to the player with more attackers left;
// at equal counts the stronger remaining attacker decides, and equal strongest attackers tie.
// The winner spends his strongest remaining attacker.
class Conquest {
 public:
  // attackers0 and attackers1 are the two net players' attack values in ascending order.
  static std::vector<ConquestAward> DecideAwards(const std::vector<int>& attackers0, const std::vector<int>& attackers1,
                                                 int chestCount, const Round& round, int numConquestChests,
                                                 float conquestVPMultiplier);
};

}  // namespace korvath
