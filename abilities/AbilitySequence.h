#pragma once

#include <cstdint>
#include <string>

#include "cards/StatChange.h"

namespace korvath {

// An ability's timing, repetition and presentation rules.
struct AbilitySequence {
  int32_t repeat = 0;  // on a card's first ability: that many more copies
  bool exclusive = false;
  std::string exclusiveKey;  // one complete ability of the group keeps the others from firing
  bool randomOrder = false;  // its place among its card's abilities is redrawn before each trigger
  int32_t after = 0;         // needs this many earlier abilities complete and not running
  bool hasSavedValue = false;
  double randomChance = 1.0;  // the chance the ability is on for a round
  bool evenWhenDiscarded = false;
  bool switchTargetAndSelf = false;
  bool oncePerBuy = false;
  bool onceEver = false;
  bool oncePerRound = false;
  bool whenBought = false;
  bool doNotTrackTargets = false;
  bool clearInvalidTargets = false;
  bool isToggle = false;     // switches an effect on and off; keeps its tracking across rounds
  bool toggleValue = false;  // the effect is on
  bool onlyDraftingTurns = false;
  bool onlyNonDraftingTurns = false;
  bool canTriggerFromDraft = false;  // fires while its card lies in a draw pool
  bool animateFromCondition = false;
  bool animateFromTarget = false;
  StatType animateFromStat = StatType::NONE;  // also the stat a transfer drains
  bool animateFromType = false;
  bool skipAnimation = false;
  bool notWhenCityFull = false;
  bool onlyWhenCityFull = false;
  bool skipTargetUndoCheck = false;
  bool pauseBetween = false;
  bool conditionIsTarget = false;
  bool unblockable = false;
};

}  // namespace korvath
