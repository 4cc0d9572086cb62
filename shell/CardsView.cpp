/*
 * Shows the draftable cards of one type in a grid, with a filter button for each type. Load builds
 * the buttons once and hands over to LoadType, which rebuilds the grid when the type changes or
 * the view is marked dirty. ReleaseCards gives the cards back and sets that mark, so the next load
 * builds them anew. In print mode the grid holds the starter cards of all types instead, in a
 * larger sheet layout.
 */
#include "shell/CardsView.h"

#include <algorithm>
#include <map>

#include "cards/Card.h"
#include "cards/GameData.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "presentation/FilterButton.h"
#include "presentation/GameScrollbar.h"
#include "presentation/IconInText.h"
#include "presentation/SpriteReferences.h"

namespace korvath {
namespace {

constexpr Vec2 kPrintCell{175, 251};
constexpr Vec2 kPrintSpacing{5, 5};

int PhaseOrder(PhaseEnum phase) { return static_cast<int>(phase); }  // NONE, ANY, EARLY, MEDIUM, LATE

// Each resource entry weighs as much as one gold: 3 gold and two resources make 5.
int TotalCost(const Card& card) { return card.goldCost() + static_cast<int>(card.resourceCosts().size()); }

}  // namespace

std::string CardsView::TypeDescription(const std::string& type) {
  static const std::map<std::string, std::string> kDescriptions = {
      {Card::TYPE_INFANTRY, "Infantry cards attack the enemy. Primary resource: .HI."},
      {Card::TYPE_MOUNTED, "Mounted cards attack the enemy. Primary resource: .HH."},
      {Card::TYPE_RANGED, "Ranged cards damage specific targets. Primary resource: .HW."},
      {"Underworld", "Underworld cards weaken the enemy city. Primary resource: .HT."},
      {Card::TYPE_ARTS, "Arts cards provide culture to your city. Primary resource: .HC."},
      {Card::TYPE_HOLY, "Holy cards provide culture to your city. Primary resource: .HL."},
      {Card::TYPE_CIVIC, "Civic cards provide benefits to your city. Primary resource: .HG."},
      {Card::TYPE_FORTIFIED, "Fortified cards protect your city. Primary resource: .HS."},
      {"Generator", "Economic cards provide resources and income."},
  };
  auto it = kDescriptions.find(type);
  // An unknown type gives an empty text, on which LoadType leaves the previous description
  // standing.
  return it == kDescriptions.end() ? "" : it->second;
}

// Compares owned first, then phase, cost and ID, so an owned late card costing 9 comes before a
// locked early one costing 1. The ID settles ties and keeps the order the same on every load.
bool CardsView::ShownBefore(const Card& a, const Card& b) {
  const bool ownedA = a.IsUnlocked(), ownedB = b.IsUnlocked();
  if (ownedA != ownedB) return ownedA;
  if (a.phase != b.phase) return PhaseOrder(a.phase) < PhaseOrder(b.phase);
  if (TotalCost(a) != TotalCost(b)) return TotalCost(a) < TotalCost(b);
  return a.cardID < b.cardID;
}

void CardsView::Load() {
  if (filterButtonsParent && filterButtonsParent->ChildCount() == 0) {
    Ref<CardsView> self(this);
    for (const std::string& type : Card::ORDERED_TYPES) {
      SceneObject* object = runtime().Instantiate(filterButtonTemplate, filterButtonsParent.Get());
      FilterButton* button = object->GetComponent<FilterButton>();
      if (!button) continue;
      button->Init(type, Card::GetTypeDisplayName(type), SpriteReferences::GetSpriteKeyForType(type), "",
                   [self](const std::any& selected) {
                     if (self) self->HandleFilterButtonClick(selected);
                   },
                   false);
      if (type == currentType) FilterButton::selected = button;
      button->RefreshUI(false);
    }
  }
  LoadType(currentType);
  if (PRINT_MODE) {
    if (allCardsGrid) {
      allCardsGrid->cellSize = kPrintCell;
      allCardsGrid->spacing = kPrintSpacing;
    }
    if (background) background->color = Color::White();
  }
}

void CardsView::LoadType(const std::string& type) {
  // Choosing the shown type again costs nothing unless the cards were released since.
  if (type == currentType && !dirty) return;
  currentType = type;
  LoadCards();
  if (scrollbar) scrollbar->ScrollToTop();
  if (description) {
    const std::string text = TypeDescription(type);
    if (!text.empty()) description->text = text;
    if (IconInText* icons = description->GetComponent<IconInText>())
      icons->Init(gameObject().GetComponentInParent<Canvas>(true), nullptr, true);
  }
  // Must come after LoadCards, which sets the mark again through ReleaseCards; cleared earlier, it
  // would stay set and each later call would rebuild the grid.
  dirty = false;
}

void CardsView::HandleFilterButtonClick(const std::any& selected) {
  // The pointer form of any_cast gives null for another type instead of throwing, so unexpected
  // data is ignored.
  const std::string* type = std::any_cast<std::string>(&selected);
  if (!type) return;
  LoadType(*type);
  if (!filterButtonsParent) return;
  // Redraws each button and not just the clicked one, since the one selected before has to change
  // too.
  for (int i = 0; i < filterButtonsParent->ChildCount(); ++i)
    if (FilterButton* button = filterButtonsParent->GetChild(i)->GetComponent<FilterButton>()) button->RefreshUI(false);
}

void CardsView::LoadCards() {
  ReleaseCards();
  GameData* data = GameData::instance;
  if (!data) return;
  std::vector<Card*> cards;
  for (const std::string& id : data->allDraftableCardIDs) {
    // The print sheet: every starter card, of all types.
    if (PRINT_MODE ? data->GetCardRarity(id) != RarityEnum::RARITY_STARTER_CARD : data->GetCardType(id) != currentType)
      continue;
    Card* card = data->CreateCard(id);
    card->noClick = true;
    cards.push_back(card);
  }
  // The print sheet groups by type in descending order, and the stable sort keeps the draftable
  // list's order within a type.
  if (PRINT_MODE)
    std::stable_sort(cards.begin(), cards.end(), [](const Card* a, const Card* b) { return a->type > b->type; });
  else
    std::stable_sort(cards.begin(), cards.end(), [](const Card* a, const Card* b) { return ShownBefore(*a, *b); });
  for (Card* card : cards) {
    // Kept even when there is no grid, so that ReleaseCards can still give the card back.
    currentTypeCards.emplace_back(card);
    if (allCardsGrid) AddCardToGrid(allCardsGrid->gameObject(), *card);
  }
}

void CardsView::AddCardToGrid(SceneObject& grid, Card& card) {
  card.gameObject().SetParent(&grid, false);
  // Position and scale are set outright after the move to the grid, so no earlier placement of the
  // card carries over.
  card.gameObject().SetLocalPosition({0, 0});
  card.gameObject().localScale = {1, 1};
  card.gameObject().SetActive(true);
  card.RefreshUI(nullptr);
}

// Redraws the cards where they are without sorting again: a card unlocked meanwhile changes its
// look but moves forward only after a rebuild.
void CardsView::RefreshUI() {
  for (const Ref<Card>& card : currentTypeCards)
    if (card) card->RefreshUI(nullptr);
}

void CardsView::ReleaseCards() {
  for (const Ref<Card>& card : currentTypeCards)
    if (card) card->Release();
  currentTypeCards.clear();
  // Without this mark LoadType would return early for the same type and leave the grid empty.
  dirty = true;
}

}  // namespace korvath
