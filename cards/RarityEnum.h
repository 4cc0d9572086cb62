#pragma once

namespace korvath {

// Rarities of cards (0 to 3) and rivals (4 and 5), written as numbers in the tables.
enum class RarityEnum {
  RARITY_STARTER_CARD = 0,
  RARITY_COMMON_CARD = 1,
  RARITY_RARE_CARD = 2,
  RARITY_EPIC_CARD = 3,
  RARITY_RARE_RIVAL = 4,
  RARITY_EPIC_RIVAL = 5,
};

}  // namespace korvath
