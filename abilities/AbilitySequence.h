#pragma once

namespace korvath {

// An ability's timing rules, as far as the match reads them.
struct AbilitySequence {
  bool canTriggerFromDraft = false;  // fires while its card lies in a draw pool
  bool randomOrder = false;          // its place among its card's abilities is redrawn before each trigger
  bool isToggle = false;             // switches an effect on and off; keeps its tracking across rounds
};

}  // namespace korvath
