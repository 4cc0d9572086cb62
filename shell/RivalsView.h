#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace korvath {

class Card;
class FilterButton;
class GameScrollbar;
class Image;
class LockedRivalSlot;
class Rival;
class ScrollRect;
class SceneObject;
class Text;

// The rivals view: every rival with its story, its three card slots and the cards pinned in
// them. Tapping a pinned card lists the cards that fit its slot; tapping a listed one swaps it
// in. Locked slots show their progress and can be unlocked early with science. Pin changes go
// into the profile at once and to the backend when the view is left.
class RivalsView : public Component {
 public:
  /* STATE */
  std::string currentRivalID;
  std::vector<Ref<FilterButton>> filterButtons;
  std::vector<Ref<Card>> pinnedCards;  // slot 0 first
  Ref<Card> cardToReplace;             // the selected pinned card
  std::vector<Ref<Card>> currentTypeCards;

  /* SCENE REFERENCES */
  Ref<SceneObject> filterButtonsParent;  // the content of the rival list's scroll view
  Ref<ScrollRect> filterButtonsScroll;
  Ref<SceneObject> pinnedCardsParent;
  Ref<SceneObject> allCardsGrid;
  Ref<SceneObject> slotDescriptionsParent;
  Ref<SceneObject> lockedSlotsParent;  // the panels, one per slot, at the slots' places
  std::array<Ref<Text>, 3> slotDescriptions;
  std::array<Ref<LockedRivalSlot>, 3> lockedSlots;
  Ref<Image> slotGlow;
  Ref<Text> descriptionText;
  Ref<Text> storyText;
  Ref<Text> clickToSelectText;
  Ref<GameScrollbar> cardsScrollbar;
  std::string rivalButtonTemplate;
  std::string slotDescriptionTemplate;
  std::string lockedSlotTemplate;

  void Awake() override;
  void OnDisable() override;

  /* VIEW */
  void Load();
  void HandleFilterButtonClick(const Rival& rival);
  void RefreshButtons();
  void UpdatePinnedCards();
  void LoadCardsForSlot();
  void HandleCardClick(Card& card);
  void UnselectPinnedCard();
  void AddCardToGrid(SceneObject& grid, Card& card);
  void RefreshUI();
  // Scrolls the list so that the item stands in view (at the end of the frame).
  Continuation CenterToItem(ScrollRect& scrollView, SceneObject& item, int numColumns);

 private:
  void SendDirtyRivals();
  static void ReleaseAll(std::vector<Ref<Card>>& cards);
};

}  // namespace korvath
