#pragma once

#include <any>
#include <string>
#include <vector>

#include "engine/MatchContext.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace korvath {

class Card;
class GameScrollbar;
class GridLayoutGroup;
class Image;
class Text;

// The collection: one tab per card type and a grid of every draftable card of the chosen type,
// owned cards first, locked ones shaded with where they are earned. The shell opens it with Load
// and gives its cards back with ReleaseCards when a match starts.
class CardsView : public Component {
 public:
  /* STATE */
  std::string currentType = "Infantry";
  std::vector<Ref<Card>> currentTypeCards;  // in display order
  bool dirty = true;                        // the grid is rebuilt at the next LoadType
  // The print sheet of the starter cards instead of the collection (the card display reads it too).
  static constexpr InContext<&MatchContext::cardSeams, &MatchContext::CardSeamSet::printMode> PRINT_MODE{};

  /* SCENE REFERENCES */
  std::string filterButtonTemplate;
  Ref<SceneObject> filterButtonsParent;
  Ref<GridLayoutGroup> allCardsGrid;
  Ref<GameScrollbar> scrollbar;
  Ref<Text> description;
  Ref<Image> background;  // the view's backdrop, white on the print sheet

  /* OPERATIONS */
  void Load();
  void LoadType(const std::string& type);
  void HandleFilterButtonClick(const std::any& selected);
  void LoadCards();
  void AddCardToGrid(SceneObject& grid, Card& card);
  void RefreshUI();
  void ReleaseCards();

  // The description of a card type, with its inline icon codes; "" for a type without one.
  static std::string TypeDescription(const std::string& type);
  // The grid's order: owned first, then phase, total cost and id.
  static bool ShownBefore(const Card& a, const Card& b);
};

}  // namespace korvath
