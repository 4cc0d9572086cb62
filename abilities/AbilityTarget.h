#pragma once

#include <cstdint>
#include <string>

#include "abilities/AbilityTrigger.h"

namespace korvath {

// What a selector compares or how it picks cards.
enum class AbilityTargetType : int32_t {
  NONE = 0,
  SELF = 1,
  CARD_TYPE = 2,
  ATTACK = 3,
  CULTURE = 4,
  DURABILITY = 5,
  ANY = 6,
  ORDER = 7,
  GOLD = 8,
  WINNING = 9,
  LOSING = 10,
  RICHER = 11,
};

// Whose cards a selector looks at: the owner's, the opponent's, or both (the owner's first).
enum class AbilityTargetSide : int32_t { ALLIES = 0, ENEMIES = 1, BOTH = 2 };

// A card selector of an ability line; every ability holds two, its target and its condition.
struct AbilityTarget {
  static constexpr int32_t UNSET = -2;  // maxCount and maxEachTrigger before the factory fills them
  static constexpr int32_t NO_LIMIT = -1;

  AbilityTargetType type = AbilityTargetType::NONE;
  std::string cardType;  // for CARD_TYPE
  AbilityTargetSide side = AbilityTargetSide::ALLIES;
  int32_t minCount = 1;            // a condition needs at least this many cards
  int32_t maxCount = UNSET;        // cards tracked since the last reset, -1 no limit
  int32_t maxEachTrigger = UNSET;  // cards found by one search, -1 no limit
  int32_t minValue = -1;           // inclusive bounds of the judged stat, position or gold
  int32_t maxValue = -1;
  bool maxValueIsNegativeOne = false;  // the table asked for maxValue -1: -1 is a real bound
  bool maxCountEqualsConditionCount = false;
  int32_t offset = 0;  // ORDER with sameAsSelf: the own position plus this
  bool highest = false;
  bool lowest = false;
  bool sameAsSelf = false;
  bool includeDiscarded = false;
  bool onlyDiscarded = false;
  bool mostRecent = false;   // candidates in reverse district order
  bool leastRecent = false;  // candidates in district order; a condition copies from its last card
  bool excludeSelf = false;
  bool absence = false;      // a condition that holds when nothing is found
  bool enemyPlayer = false;  // GOLD and gold effects: the opponent
  bool excludeNoAbilities = false;
  bool excludeNoMoreAbilitiesThisRound = false;
  bool excludeBlocked = false;
  bool fromTriggeringCard = false;
  bool fromDrafted = false;  // the draw pools instead of the districts
  bool damaged = false;
  bool cultured = false;
  bool attacker = false;
  AbilityTrigger abilityTrigger = AbilityTrigger::NONE;  // cards having an ability with this trigger
  bool unshielded = false;
  bool shielded = false;
  bool excludeUndraftable = false;
  bool excludeConditionCards = false;
  bool whenBought = false;  // cards bought this turn
};

}  // namespace korvath
