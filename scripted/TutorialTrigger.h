#pragma once

#include <optional>
#include <string_view>

namespace korvath {

// The named moments of a match at which a tutorial step may be shown (the engine's, the
// players', the abilities', the rules sheet's and the shell's), and the two marks TAP and
// AFTER_PREVIOUS that are never fired.
enum class TutorialTrigger {
  READY_TO_DRAFT = 0,
  AFTER_PREVIOUS = 1,
  TAP = 2,
  LEFT_CARD_DRAFTED = 3,
  BEFORE_PLACE_ABILITIES = 4,
  AFTER_SWAP = 5,
  ANY_CARD_DRAFTED = 6,
  RIGHT_CARD_DRAFTED = 7,
  CARD_DISABLED = 8,
  PRE_COMBAT = 9,
  PRE_SACRIFICE = 10,
  POST_SACRIFICE = 11,
  PRE_SCORING = 12,
  PRE_RUINATION = 13,
  PRE_RESTORATION = 14,
  PRE_REFILL_DISTRICT = 15,
  READY_TO_FINAL_DRAFT = 16,
  LEFT_DRAFT_CARD_TAPPED = 17,
  RIGHT_DRAFT_CARD_TAPPED = 18,
  TOP_DRAFT_CARD_TAPPED = 19,
  BOTTOM_DRAFT_CARD_TAPPED = 20,
  ANY_DRAFT_CARD_TAPPED = 21,
  PRE_FIRST_ROUND = 22,
  DAMAGE_ASSIGNED = 23,
  DAMAGE_SPLIT = 24,
  RULES_CLOSED = 25,
  METAGAME_TUTORIAL_STARTED = 26,
  USER_TUTORIAL_SET = 27,
  CHEST_OPENED = 28,
  CARD_UNLOCKED = 30,
  CARD_UNLOCKED_DIALOG_CLOSED = 31,
  COLLECTION_TAB_CLICKED = 32,
  PLAY_TAB_CLICKED = 33,
  DAMAGE_TO_ASSIGN = 34,
  POST_REFILL_DISTRICT = 35,
  IMMEDIATE = 36,
  PRE_CONQUESTS = 37,
  PRE_CONQUEST_ANIMATION = 38,
  POST_CONQUESTS = 39,
  POST_SCORING = 40,
  PRE_AI_ABILITY = 41,
  POST_DISCARD_DISTRICT = 42,
  POST_RESTORATION = 43,
};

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
