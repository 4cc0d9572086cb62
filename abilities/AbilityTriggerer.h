#pragma once

#include "platform/runtime/Ref.h"

namespace korvath {

class Card;
class Player;

// Who fired a trigger: the card or the player it concerns, either may be none.
struct AbilityTriggerer {
  Ref<Card> triggeringCard;
  Ref<Player> triggeringPlayer;
};

}  // namespace korvath
