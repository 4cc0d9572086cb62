// The cards view in the offscreen window, opened and browsed with the mouse on a profile that
// owns a few cards: the grid per type with the owned cards first, the tabs, the lock markers and
// a picture of the collection; and the print sheet of the starter cards.
#include <algorithm>

#include "ShellDriver.h"
#include "cards/Card.h"
#include "cards/CardSeams.h"
#include "cards/GameData.h"
#include "cards/Stat.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "presentation/CardEffects.h"
#include "presentation/FilterButton.h"
#include "presentation/GameScrollbar.h"
#include "shell/CardsView.h"

namespace korvath {
namespace {

class CardsViewTest : public test::ShellDriver {
 protected:
  void SetUp() override {
    ShellDriver::SetUp();
    Open();
  }
  CardsView& view() { return *menu().views[0]->GetComponent<CardsView>(); }
  std::vector<Card*> Grid() {
    std::vector<Card*> cards;
    for (const Ref<Card>& card : view().currentTypeCards) cards.push_back(card.Get());
    return cards;
  }
  // The owned pack cards of a type the profile is given, and one it lacks.
  std::vector<std::string> PackCardsOf(const std::string& type) {
    std::vector<std::string> ids;
    for (const std::string& id : GameData::instance->GetUnlockableCards())
      if (GameData::instance->GetCardType(id) == type) ids.push_back(id);
    return ids;
  }
  SceneObject* Tab(const std::string& type) {
    for (int i = 0; i < view().filterButtonsParent->ChildCount(); ++i) {
      SceneObject* tab = view().filterButtonsParent->GetChild(i);
      const std::string* shown = std::any_cast<std::string>(&tab->GetComponent<FilterButton>()->customData);
      if (shown && *shown == type) return tab;
    }
    return nullptr;
  }
};

TEST_F(CardsViewTest, EachTypeShowsEveryDraftableCardOwnedFirstWithWhereTheRestAreEarned) {
  std::vector<std::string> infantry = PackCardsOf(Card::TYPE_INFANTRY);
  ASSERT_GE(infantry.size(), 2u);
  user().SetUnlockedCardsWithoutSavingLocally({infantry.back()});
  Click("Cards");
  ASSERT_TRUE(menu().views[0]->activeInHierarchy());
  EXPECT_EQ(view().currentType, "Infantry");
  EXPECT_EQ(view().description->text.rfind("Infantry cards attack the enemy. Primary resource:", 0), 0u);

  std::vector<Card*> grid = Grid();
  size_t expected = 0;
  for (const std::string& id : GameData::instance->allDraftableCardIDs)
    if (GameData::instance->GetCardType(id) == Card::TYPE_INFANTRY) ++expected;
  ASSERT_EQ(grid.size(), expected);
  // Owned ones (the starters and the given card) first; then phase, total cost and id.
  auto owned = std::partition_point(grid.begin(), grid.end(), [](Card* card) { return card->IsUnlocked(); });
  EXPECT_TRUE(std::all_of(owned, grid.end(), [](Card* card) { return !card->IsUnlocked(); }));
  EXPECT_NE(std::find_if(grid.begin(), owned, [&](Card* card) { return card->cardID == infantry.back(); }), owned);
  EXPECT_TRUE(std::is_sorted(grid.begin(), grid.end(), [](Card* a, Card* b) { return CardsView::ShownBefore(*a, *b); }));
  for (Card* card : grid) {
    CardEffects* effects = card->GetComponent<CardEffects>();
    ASSERT_TRUE(effects);
    if (card->IsUnlocked()) {
      EXPECT_FALSE(effects->lockedStat) << card->cardID;
      continue;
    }
    ASSERT_TRUE(effects->lockedStat) << card->cardID;
    EXPECT_EQ(effects->lockedStat->tooltipOverride,
              card->cardPackAvailability ? "Earned in card packs" : "Earned by completing a Campaign");
    EXPECT_TRUE(card->notAllowedImage->gameObject().activeSelf());
  }

  // Another type by its tab; the tab of the type shown changes nothing.
  Click(Tab("Mounted"));
  EXPECT_EQ(view().currentType, "Mounted");
  EXPECT_EQ(FilterButton::selected.get(), Tab("Mounted")->GetComponent<FilterButton>());
  std::vector<Card*> mounted = Grid();
  ASSERT_FALSE(mounted.empty());
  for (Card* card : mounted) EXPECT_EQ(card->type, "Mounted");
  Click(Tab("Mounted"));
  EXPECT_EQ(Grid(), mounted);

  // Leaving and coming back keeps the grid; a released grid is rebuilt.
  Click("Back");
  Click("Cards");
  EXPECT_EQ(Grid(), mounted);
  view().ReleaseCards();
  view().Load();
  EXPECT_EQ(view().currentType, "Mounted");
  EXPECT_EQ(Grid().size(), mounted.size());
}

TEST_F(CardsViewTest, PictureOfTheCollection) {
  std::vector<std::string> infantry = PackCardsOf(Card::TYPE_INFANTRY);
  user().SetUnlockedCardsWithoutSavingLocally({infantry.front()});
  Click("Cards");
  Frames(10);
  Shot("cards.png");
  // Every tab shows its type's icon and name; the first row of cards shows names and frames.
  for (const std::string& type : Card::ORDERED_TYPES) {
    FilterButton* tab = Tab(type)->GetComponent<FilterButton>();
    EXPECT_TRUE(Drawn(tab->icon.Get())) << type;
    EXPECT_TRUE(Drawn(tab->text.Get())) << type;
  }
  for (size_t i = 0; i < 4; ++i) {
    Card* card = Grid()[i];
    EXPECT_TRUE(Drawn(card->titleText.Get())) << card->cardID;
    EXPECT_TRUE(Drawn(card->bgImage.Get())) << card->cardID;
  }
  // The ability text keeps clear of the column of costs, also on the generators.
  for (const char* type : {Card::TYPE_INFANTRY, Card::TYPE_GENERATOR}) {
    Click(Tab(type));
    Frames(5);
    if (type == std::string(Card::TYPE_GENERATOR)) Shot("cards-generators.png");
    for (Card* card : Grid()) {
      Vec2 text[4], cost[4];
      card->specialText->gameObject().GetWorldCorners(text);
      for (const Ref<Stat>& stat : card->currentCostStats) {
        stat->gameObject().GetWorldCorners(cost);
        EXPECT_LE(cost[2].x, text[0].x + 1) << card->cardID;
      }
    }
  }
}

TEST_F(CardsViewTest, TheWheelScrollsTheGridDownToItsLastRow) {
  Click("Cards");
  Frames(3);
  ScrollRect* grid = view().allCardsGrid->gameObject().parent()->GetComponent<ScrollRect>();
  ASSERT_TRUE(grid);
  Vec2 corners[4];
  grid->gameObject().GetWorldCorners(corners);
  const float viewBottom = corners[0].y;
  Card* last = Grid().back();
  last->gameObject().GetWorldCorners(corners);
  ASSERT_LT(corners[0].y, viewBottom);  // below the view at first
  SDL_Event move{};
  move.type = SDL_MOUSEMOTION;
  move.motion.x = 640;
  move.motion.y = 400;
  SDL_PushEvent(&move);
  for (int i = 0; i < 40; ++i) {
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = -1;
    wheel.wheel.preciseY = -1;
    SDL_PushEvent(&wheel);
    Frames(1);
  }
  Frames(3);
  last->gameObject().GetWorldCorners(corners);
  EXPECT_GE(corners[0].y, viewBottom - 1);
  EXPECT_LT(view().scrollbar->GetComponent<Slider>()->value(), 0.5f);  // the slider follows
}

TEST_F(CardsViewTest, ThePrintSheetListsTheStarterCardsOfEveryType) {
  CardsView::PRINT_MODE = true;
  Click("Cards");
  std::vector<Card*> grid = Grid();
  size_t starters = 0;
  for (const std::string& id : GameData::instance->allDraftableCardIDs)
    if (GameData::instance->GetCardRarity(id) == RarityEnum::RARITY_STARTER_CARD) ++starters;
  ASSERT_EQ(grid.size(), starters);
  EXPECT_TRUE(std::is_sorted(grid.begin(), grid.end(), [](Card* a, Card* b) { return a->type > b->type; }));
  EXPECT_EQ(view().allCardsGrid->cellSize, (Vec2{175, 251}));
  CardsView::PRINT_MODE = false;
}

}  // namespace
}  // namespace korvath
