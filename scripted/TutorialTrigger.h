#pragma once

#include <optional>
#include <string_view>

#include "engine/MatchTutorial.h"

namespace korvath {

// The trigger of a name such as "RULES_CLOSED" (what the presentation layer's seam passes).
std::optional<TutorialTrigger> TutorialTriggerFromName(std::string_view name);

// What a focus target highlights.
enum class TutorialFocusTargetEnum {
  VP = 0,
  CARD = 1,
  DURABILITY = 2,
  ATTACK = 3,
  CULTURE = 4,
  TYPE = 5,
  ABILITIES = 6,
  GENERATOR_STATS = 7,
  RESOURCE = 8,
  CARD_DISCOUNTS = 9,
  GOLD = 10,
  COMBAT_DAMAGE = 11,
  CARD_GOLD_COST = 12,
  DRAWPOOL = 13,
  INCOME = 14,
  REFERENCE_CHILD = 15,
  MENU_BUTTON = 16,
  CHEST = 17,
  TAB = 19,
  PLAY_BUTTON = 20,
  LEARN_BUTTON = 21,
  CONQUEST_ATTACKS = 22,
};

// The anchors of the match scene under which a box or its picture is placed.
enum class TutorialLocationEnum {
  DISTRICT_1_LEFT = 0,
  DISTRICT_1_RIGHT = 1,
  DRAWPOOL_2 = 2,
  DISTRICT_2_RIGHT = 3,
  NONE = 4,
  MENU_LOWER_LEFT = 5,
  MIDDLE_CENTER = 6,
  DRAWPOOL_MIDDLE = 7,
  MIDDLE_RIGHT = 8,
};

}  // namespace korvath
