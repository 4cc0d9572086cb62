#pragma once

namespace korvath {

// The events of a match that fire card abilities.
enum class AbilityTrigger {
  PLACE = 0,
  PRE_COMBAT = 1,
  POST_COMBAT = 2,
  END_OF_TURN = 4,
  NONE = 5,
  ALWAYS = 6,  // never fired: the ability reacts to every trigger
  DISCARD_PRE_RESOLUTION = 7,
  UNDO_ALL = 9,
  PRE_DESTROYED = 10,
  EACH_PLACE = 11,
  DAMAGED = 13,
  STAT_CHANGE = 14,
  PRE_DRAFT = 15,
  POST_DRAFT = 16,
  SELECT_DRAFT_CARD = 17,
  PRE_MOVE = 18,  // never fired
  POST_MOVE = 19,
  CHECK_UNDO_ONLY = 20,
  PRE_SACRIFICE = 21,
  PRE_SCORING = 22,
  CONQUER = 23,
  POST_DISCARD_PRE_RESOLUTION = 24,
};

}  // namespace korvath
