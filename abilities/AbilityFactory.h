#pragma once

#include <string>
#include <vector>

#include "abilities/AbilityTrigger.h"

namespace korvath {

class Card;
struct AbilitySequence;
struct AbilityTarget;
struct AbilityValue;

// Turns the ability columns of a card-table line (kind, trigger, condition, target, value,
// sequence) into an ability component on the card. Card creation is its only caller; the card
// table's loader checks each line first with CheckAbilityLine.
class AbilityFactory {
 public:
  static constexpr int KIND_COLUMN = 18;
  static constexpr int TRIGGER_COLUMN = 19;
  static constexpr int CONDITION_COLUMN = 20;
  static constexpr int TARGET_COLUMN = 21;
  static constexpr int VALUE_COLUMN = 22;
  static constexpr int SEQUENCE_COLUMN = 23;

  // One fault of a line: its column and what is wrong there.
  struct LineFault {
    int column;
    std::string message;
  };

  // Builds the line's ability on card, and on the card's first ability its repetitions. A line
  // with an unknown kind adds nothing.
  static void CreateAbility(Card& card, const std::vector<std::string>& lineData);
  static void InitAbilityTarget(AbilityTarget& target, const std::vector<std::string>& targetValues);
  static void InitAbilityValue(AbilityValue& value, const std::vector<std::string>& parseValues);
  static void InitAbilitySequence(AbilitySequence& sequence, const std::vector<std::string>& sequenceValues);
  // "None", "" and every unknown name give NONE.
  static AbilityTrigger ParseAbilityTrigger(const std::string& data);

  // Everything in the line's ability columns that the language does not know: unknown kinds,
  // triggers, keys and tokens, malformed numbers, a repeat without a count. Empty for a sound line.
  static std::vector<LineFault> CheckAbilityLine(const std::vector<std::string>& lineData);
};

}  // namespace korvath
