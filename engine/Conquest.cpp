/*
 * Works out who wins each conquest chest by consuming both attacker lists from their strong end,
 * without touching the lists themselves. With attackers {2, 5} against {3} and three chests,
 * player 0 wins the first by numbers and spends the 5, player 1 wins the second with 3 over 2, and
 * player 0 takes the third with the 2.
 */
#include "engine/Conquest.h"

#include <cmath>

#include "engine/Round.h"

namespace korvath {

std::vector<ConquestAward> Conquest::DecideAwards(const std::vector<int>& attackers0,
                                                  const std::vector<int>& attackers1, int chestCount,
                                                  const Round& round, int numConquestChests,
                                                  float conquestVPMultiplier) {
  std::vector<ConquestAward> awards;
  int left0 = static_cast<int>(attackers0.size());
  int left1 = static_cast<int>(attackers1.size());
  for (int chest = 0; chest < chestCount; ++chest) {
    ConquestAward award;
    award.chest = chest;
    if (left0 == 0 && left1 == 0) continue;  // nobody wins it, and its values are forfeit
    if (left0 != left1) {
      award.winner = left0 > left1 ? 0 : 1;
    } else if (attackers0[left0 - 1] != attackers1[left1 - 1]) {
      award.winner = attackers0[left0 - 1] > attackers1[left1 - 1] ? 0 : 1;
    } else {
      award.tie = true;
    }
    if (award.tie || award.winner == 0) award.spent0 = --left0;
    if (award.tie || award.winner == 1) award.spent1 = --left1;

    award.vp = numConquestChests == 1 ? 6 : round.VPForConquest(chest);
    award.gold = round.GoldForConquest(chest);
    // The product is rounded down: 7 points at 1.5 become 10. Multipliers of 1 or less change
    // nothing.
    if (conquestVPMultiplier > 1)
      award.vp = static_cast<int>(std::floor(conquestVPMultiplier * static_cast<float>(award.vp)));
    awards.push_back(award);
  }
  return awards;
}

}  // namespace korvath
