#pragma once

#include <any>
#include <functional>
#include <string>
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace korvath {

class Card;
class FilterButton;
class GameScrollbar;
class ScrollRect;
class Text;

// The last screen before a match: the rival to play as (two in pass and play), the cards it
// brings guaranteed (its pins), the collection's type counts and, in the full form, the slots it
// has still to earn. Show shows it; confirming runs onComplete, and the hidden dialog keeps
// currentRivalID2 for the pass-and-play set-up.
class LoadoutDialog : public Component {
 public:
  static constexpr int NUM_SLOTS = 3;
  static constexpr float PROMOTION_CHANCE = 0.25f;
  static constexpr int PROMOTION_MIN_GAMES = 20;
  static constexpr const char* NO_PROMOTION_FLAG = "NoShowZimbrel_1";
  static constexpr const char* TEMPLATE = "LoadoutDialog";

  // The one loadout dialog, shown again (or made, kept by the dialog manager) in the menu layer
  // and loaded for one or two rivals; onComplete runs only when the player confirms. Nothing
  // without a dialog manager.
  static void Show(std::function<void()> onComplete, bool selectTwoRivals);
  static LoadoutDialog* Find();  // its last state, also while hidden; none before it was first shown

  /* STATE */
  std::string currentRivalID;
  std::string currentRivalID2;
  bool selectTwoRivals = false;
  bool changeRival2 = false;  // two rivals: the next click sets the second
  std::function<void()> onComplete;
  std::vector<Ref<FilterButton>> filterButtons;
  std::vector<Ref<Card>> pinnedCards;
  std::vector<Ref<SceneObject>> lockedSlots;  // each with a "Description" text
  std::vector<Ref<Text>> labels;              // one count per card type

  /* SCENE REFERENCES */
  std::string rivalButtonTemplate;
  std::string rivalCardTemplate;
  std::string lockedSlotTemplate;
  std::string textToDuplicateForLabels;
  std::string promotionBadgeTemplate;  // the promotion badge; empty: no badge
  Ref<SceneObject> filterButtonsParent;
  Ref<ScrollRect> rivalList;
  Ref<SceneObject> pinnedCardsParent;
  Ref<SceneObject> lockedSlotsParent;
  Ref<SceneObject> labelsParent;
  Ref<SceneObject> statsParent;
  Ref<SceneObject> twoSelectedRivalsParent;
  Ref<Text> descriptionText;
  Ref<Text> statsDescriptionText;
  Ref<Text> vsText;
  Ref<SceneObject> editButton;
  Ref<GameScrollbar> scrollbar;
  Ref<SceneObject> zimbrelParent;

  /* OPERATIONS */
  void Load(bool twoRivals);
  void HandleFilterButtonClick(const std::any& selected);
  void RefreshButtons();
  void UpdateCardTypeCounts();
  void UpdatePinnedCards();
  void ReleaseCards();
  void HandlePlayButton();
  void HandleCancelButton();
  void HandleEditButton();
  // At the end of the frame: scrolls the list so that the item is in view.
  void CenterToItem(ScrollRect& scroll, SceneObject& item, int numColumns);
  // The normalized vertical position that shows item i of n in a list of numColumns columns.
  static float CenterPosition(int i, int n, int numColumns);
  // Whether this show offers the promotion badge; draws from the general generator.
  bool DrawPromotionBadge();

 private:
  bool FullForm() const;
  void Hide();
};

}  // namespace korvath
