#pragma once

#include <functional>
#include <string>

namespace korvath {

class Card;
class SceneObject;

// The collection views a card can be shown in; NONE for a match card.
enum class CardView { NONE, CARDS, LOADOUT, RIVALS, CAMPAIGNS, OPEN_CARD_PACK };

// What the card display and card clicks need from the shell and the metagame, which are not
// there yet. The scene (or the part itself, once it exists) fills these in; each one left empty
// has a quiet fallback.
struct CardSeams {
  // Shell: the view among the object's parents; empty: NONE.
  static std::function<CardView(const SceneObject& object)> viewOf;
  // Shell: a view's reaction to a click on one of its cards (rivals, campaigns, pack opening).
  static std::function<void(CardView view, Card& card)> viewCardClicked;
  // Shell: the cards view's print mode.
  static bool printMode;
  // Metagame: the user owns the card, or the switch that unlocks every card is on; empty: false.
  static std::function<bool(const std::string& cardID)> userOwnsCard;
  // Metagame: the user's pinned cards for the selected rival hold the card; empty: false.
  static std::function<bool(const std::string& cardID)> pinnedForSelectedRival;

  // Backend: crafts the card for that much science and calls back whether it was booked; empty:
  // calls back false.
  static std::function<void(int science, const std::string& cardID, std::function<void(bool)> onComplete)> craftCard;
  // Metagame: how many cards the user has unlocked; empty: 0.
  static std::function<int()> unlockedCardCount;
  // Shell: redraws the cards view; empty: nothing.
  static std::function<void()> refreshCardsView;

  static void Reset();  // empties every seam
};

}  // namespace korvath
