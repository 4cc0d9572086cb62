#pragma once

#include <array>
#include <vector>

#include "cards/RarityEnum.h"
#include "engine/MatchContext.h"
#include "platform/runtime/Component.h"

namespace korvath {

// The metagame's economy: the rival level costs, the card drops and the developer switch that
// unlocks every card.
class MetagameManager : public Component {
 public:
  static constexpr InContext<&MatchContext::metagameManager> instance{};
  static inline const std::vector<int> xpPerRivalLevel = {2, 3, 3};  // the experience each rival level costs
  // Drop chance of the rarities 1 to 5 (common, rare, epic, rare rival, epic rival); they add up to 1.
  static constexpr std::array<float, 5> chancePerRarity{0.75f, 0.10f, 0.01f, 0.12f, 0.02f};
  // Science price of a card (rarities 1 to 3) or of one rival card (4 and 5); starters have none.
  static constexpr std::array<int, 5> scienceCostPerRarity{30, 100, 1500, 100, 750};
  // The experience at which a rival is complete: the sum of xpPerRivalLevel.
  static int maxRivalXP();

  bool allCardsUnlocked = false;  // developer switch: every card counts as unlocked

  MetagameManager();
  ~MetagameManager() override;

  static bool AllCardsUnlocked() { return instance && instance->allCardsUnlocked; }
  // One rarity by the chances, from the runtime's everyday generator; common when none is hit.
  static RarityEnum GetRandomCardDrop();
  // GetRandomCardDrop until the rarity is no rival one: common, rare or epic.
  static RarityEnum GetRandomCardDropExcludingRivalCards();
};

}  // namespace korvath
