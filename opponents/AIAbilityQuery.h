#pragma once

#include <string>
#include <vector>

#include "abilities/AbilityTrigger.h"
#include "abilities/AbilityTriggerer.h"

namespace korvath {

class Ability;
class Card;

// The kinds of ability the computer's terms tell apart; a derived kind reads as its base.
enum class AIAbilityKind { OTHER, GENERATOR, MOVE_GOLD, HAS_BUFF, GIVE_SHIELD, DESTROY_CARD, DISCARD_CARD, REPLACE_CARD };

// What the computer player knows of one ability at the moment it asks.
struct AIAbilityFacts {
  AIAbilityKind kind = AIAbilityKind::OTHER;
  AbilityTrigger trigger = AbilityTrigger::NONE;
  bool complete = false;
  bool canStillTriggerThisRound = false;
  bool conditionExists = false;     // for the triggerer asked about; false when none was asked
  bool targetsEnemyPlayer = false;  // target.enemyPlayer
  int gold = 0;                     // value.gold
  int income = 0;                   // value.income
  int culture = 0;                  // value culture of a buff
  std::vector<std::string> resources;  // value.resources
  bool giveShield = false;          // a GiveShield that gives a shield
  int activeTargets = 0;            // cards a buff holds now
};

// The one place where the computer's terms look into abilities. It asks without firing
// anything, changing a card or drawing from the match's generator.
class AIAbilityQuery {
 public:
  // The condition is tested only when a triggerer is given.
  static AIAbilityFacts Read(const Ability& ability, const AbilityTriggerer* triggerer = nullptr);
  // Read for each live ability of the card, in list order.
  static std::vector<AIAbilityFacts> ReadAll(const Card& card, const AbilityTriggerer* triggerer = nullptr);
};

}  // namespace korvath
