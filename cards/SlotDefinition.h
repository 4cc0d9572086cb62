#pragma once

#include <string>
#include <vector>

#include "cards/SlotRule.h"

namespace korvath {

// One card slot of a rival: a card fits when every rule accepts it (no rules: every card).
class SlotDefinition {
 public:
  std::vector<SlotRule> rules;

  bool IsCardEligible(const std::string& cardID) const;
  std::string GetDescription() const;  // the rules' texts joined with nothing between them
};

}  // namespace korvath
