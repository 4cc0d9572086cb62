/*
 * Combines a slot's rules: a card must pass all of them, and the description follows the order in
 * which they were added.
 */
#include "cards/SlotDefinition.h"

#include <algorithm>

namespace korvath {

bool SlotDefinition::IsCardEligible(const std::string& cardID) const {
  return std::all_of(rules.begin(), rules.end(), [&](const SlotRule& rule) { return rule.IsCardEligible(cardID); });
}

std::string SlotDefinition::GetDescription() const {
  std::string text;
  for (const SlotRule& rule : rules) text += rule.GetDescription();
  return text;
}

}  // namespace korvath
