#pragma once

#include <string>

#include "engine/MatchContext.h"

namespace korvath {

class Card;
class SceneObject;

// The collection views a card can be shown in; NONE for a match card.
enum class CardView { NONE, CARDS, LOADOUT, RIVALS, CAMPAIGNS, OPEN_CARD_PACK };

// What the card display and card clicks need from the shell and the metagame, which are not
// there yet: the current match's seams. The scene (or the part itself, once it exists) fills
// these in; each one left empty has a quiet fallback.
struct CardSeams {
  using Set = MatchContext::CardSeamSet;

  // Shell: the view among the object's parents; empty: NONE.
  static constexpr InContext<&MatchContext::cardSeams, &Set::viewOf> viewOf{};
  // Shell: a view's reaction to a click on one of its cards (rivals, campaigns, pack opening).
  static constexpr InContext<&MatchContext::cardSeams, &Set::viewCardClicked> viewCardClicked{};
  // Shell: the cards view's print mode.
  static constexpr InContext<&MatchContext::cardSeams, &Set::printMode> printMode{};
  // Metagame: the user owns the card, or the switch that unlocks every card is on; empty: false.
  static constexpr InContext<&MatchContext::cardSeams, &Set::userOwnsCard> userOwnsCard{};
  // Metagame: the user's pinned cards for the selected rival hold the card; empty: false.
  static constexpr InContext<&MatchContext::cardSeams, &Set::pinnedForSelectedRival> pinnedForSelectedRival{};

  // Backend: crafts the card for that much science and calls back whether it was booked; empty:
  // calls back false.
  static constexpr InContext<&MatchContext::cardSeams, &Set::craftCard> craftCard{};
  // Metagame: how many cards the user has unlocked; empty: 0.
  static constexpr InContext<&MatchContext::cardSeams, &Set::unlockedCardCount> unlockedCardCount{};
  // Shell: redraws the cards view; empty: nothing.
  static constexpr InContext<&MatchContext::cardSeams, &Set::refreshCardsView> refreshCardsView{};

  static void Reset();  // empties every seam
};

}  // namespace korvath
