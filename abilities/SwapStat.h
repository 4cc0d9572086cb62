#pragma once

#include <string>

#include "abilities/Ability.h"

namespace korvath {

// "SwapStat": two stats of one card swap values, or a stat value of the condition card is
// copied onto the target (with "bothWays" the other way too). Values are written when the
// icons land; amounts are those of the firing.
class SwapStat : public Ability {
 public:
  void DoAbility(PendingAction* invoker, const CardList& targetCards, AbilityTrigger firedTrigger) override;

  // The value marked 1 names the stat read on card one, the value marked 2 the one read on card two.
  StatType GetStatForCardOne() const { return StatForCardOne(value); }
  StatType GetStatForCardTwo() const { return StatForCardTwo(value); }
  static StatType StatForCardOne(const AbilityValue& value);
  static StatType StatForCardTwo(const AbilityValue& value);
  StatType StatTypeOfStat(bool card2) const { return card2 ? GetStatForCardTwo() : GetStatForCardOne(); }
  int FindAmountToSwap(const Card& card, bool card2) const;
  std::string SpriteKeyOfStat(bool card2) const;
  bool SwapBothWays() const { return value.custom == "bothWays"; }
};

}  // namespace korvath
