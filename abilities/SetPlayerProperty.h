#pragma once

#include <string>

#include "abilities/Ability.h"

namespace korvath {

// "SetPlayerProperty": while it holds, sets a rule property of a player ("alwaysPayBank" of the
// target's player, "noRuins" of both players) to the word after the '|' of custom. When the last
// holder of a property lets go, the player has again the value the first holder found.
class SetPlayerProperty : public Ability {
 public:
  void Init() override {
    Ability::Init();
    undoable = true;
  }
  void DoAbility(PendingAction* invoker, const CardList& targetCards, AbilityTrigger) override {
    SetPlayerPropertyFromValue(invoker, targetCards, false);
  }
  void UndoAbility(PendingAction* invoker, const CardList& targetCards, AbilityTrigger) override {
    SetPlayerPropertyFromValue(invoker, targetCards, true);
  }

  void SetPlayerPropertyFromValue(PendingAction* invoker, const CardList& targetCards, bool undo);
  void SetPlayerPropertyCallback(Card* card, bool undo);

  // The property name and word of a custom value; false when it is not "name|true" or "name|false"
  // with a name the kind knows.
  static bool ParseCustom(const std::string& custom, std::string& name, bool& word);
};

}  // namespace korvath
