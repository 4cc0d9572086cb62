#pragma once

#include <string>

#include "cards/PhaseEnum.h"

namespace korvath {

enum class SlotRuleType { CARD_TYPE = 0, ATTACK = 1, CULTURE = 2, DURABILITY = 3, GOLD = 4, RESOURCE = 5, PHASE = 6 };

// One condition a card must meet to be pinned in a rival's slot. Tests read the card table's
// printed values, never a live card's changed stats.
class SlotRule {
 public:
  SlotRuleType type = SlotRuleType::CARD_TYPE;
  int minValue = 0;  // inclusive (bound rules)
  int maxValue = 0;  // inclusive (bound rules)
  std::string strValue;  // card type (CARD_TYPE) or resource text (RESOURCE)
  PhaseEnum phase = PhaseEnum::PHASE_NONE;

  bool IsCardEligible(const std::string& cardID) const;
  std::string GetDescription() const;
};

}  // namespace korvath
