#pragma once

#include <array>

#include "cards/RarityEnum.h"

namespace korvath {

// The metagame's card drops and its unlock-all switch, as far as the match set-up and the
// computer's random collection need them.
class MetagameManager {
 public:
  static bool allCardsUnlocked;  // developer switch: every card counts as unlocked
  // Drop chance of the rarities 1 to 5 (common, rare, epic, rare rival, epic rival); they add up to 1.
  static constexpr std::array<float, 5> chancePerRarity{0.75f, 0.10f, 0.01f, 0.12f, 0.02f};

  // One rarity by the chances, from the runtime's everyday generator; common when none is hit.
  static RarityEnum GetRandomCardDrop();
  // GetRandomCardDrop until the rarity is no rival one: common, rare or epic.
  static RarityEnum GetRandomCardDropExcludingRivalCards();
};

}  // namespace korvath
