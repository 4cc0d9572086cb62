#pragma once

#include <string>

#include "abilities/Ability.h"

namespace korvath {

// Changes each target when an icon lands on it: swaps it for another card (a named one, a copy
// of itself, or one drawn from the match deck or the owner's city), or marks it undraftable or
// free. value.custom says which; a target for which no card can be found is left alone.
class ReplaceCard : public Ability {
 public:
  static constexpr const char* NAME_OF_TARGET = "nameOfTarget";
  static constexpr const char* UNDRAFTABLE = "undraftable";
  static constexpr const char* FREE = "free";
  static constexpr const char* DECK_SAME_TYPE = "deckSameType";
  static constexpr const char* DECK_ANY = "deckAny";
  static constexpr const char* DECK_REDRAW = "deckRedraw";

  void Init() override;
  void DoAbility(PendingAction* invoker, const CardList& targetCards, AbilityTrigger firedTrigger) override;
  // Applies a choice to card: marks it, or puts the card cardID in its place.
  void DoReplace(PendingAction* invoker, Card* card, bool makeUndraftable, bool makeFree, const std::string& cardID,
                 bool fromDrawDeck, bool fromCityDeck);

 private:
  void ReplaceTarget(PendingAction* node, Card* targetCard, AbilityTrigger firedTrigger, int targetCount);
};

}  // namespace korvath
