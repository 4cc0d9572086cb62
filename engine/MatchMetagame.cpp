/*
 * Answers the match's questions about rarities, rival experience and unlocked cards, with or
 * without a metagame installed.
 */
#include "engine/MatchMetagame.h"

#include <numeric>

namespace korvath {

// With the present costs 2, 3 and 3 this gives 8.
int MatchMetagame::maxRivalXP() { return std::accumulate(xpPerRivalLevel.begin(), xpPerRivalLevel.end(), 0); }

std::string MatchMetagame::RarityToString(RarityEnum rarity) {
  switch (rarity) {
    case RarityEnum::RARITY_STARTER_CARD: return "Starter";
    case RarityEnum::RARITY_COMMON_CARD: return "Common";
    case RarityEnum::RARITY_RARE_CARD:
    case RarityEnum::RARITY_RARE_RIVAL: return "Rare";
    case RarityEnum::RARITY_EPIC_CARD:
    case RarityEnum::RARITY_EPIC_RIVAL: return "Epic";
  }
  return "";
}

bool MatchMetagame::AllCardsUnlocked() {
  MatchMetagame* metagame = instance;
  // The null test comes first, so without a metagame the setup alone decides.
  return (metagame && metagame->allCardsUnlocked) || MatchContext::Current().setup.allCardsUnlocked;
}

}  // namespace korvath
