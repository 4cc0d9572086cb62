// Collections and pinned cards made up for a computer rival.
#include "cards/Rival.h"
#include "shell/MainMenuManager.h"
#include "tests/opponents/AIScene.h"

namespace korvath::aitest {
namespace {

class AILoadoutTest : public AIScene {};

TEST_F(AILoadoutTest, TheCollectionIsAsLargeAsTheUsersAtMostAndHoldsNoStarters) {
  MainMenuManager& menu = match->menu();
  menu.user.SetUnlockedCardsWithoutSavingLocally({});
  EXPECT_TRUE(AIPlayer::GetRandomUnlockedCards().empty());
  menu.user.SetUnlockedCardsWithoutSavingLocally(std::vector<std::string>(40, "angrymob"));
  std::vector<std::string> cards = AIPlayer::GetRandomUnlockedCards();
  EXPECT_LE(cards.size(), 40u);
  EXPECT_GE(cards.size(), 20u);
  for (const std::string& id : cards) {
    EXPECT_NE(GameData::instance->GetCardRarity(id), RarityEnum::RARITY_STARTER_CARD) << id;
    EXPECT_EQ(std::count(cards.begin(), cards.end(), id), 1) << id;
  }
  // More than the table has of a rarity: those draws add nothing.
  menu.user.SetUnlockedCardsWithoutSavingLocally(std::vector<std::string>(1000, "angrymob"));
  EXPECT_LT(AIPlayer::GetRandomUnlockedCards().size(), GameData::instance->allDraftableCardIDs.size());
}

TEST_F(AILoadoutTest, PinnedCardsFitTheirSlotsAndStopAtTheRivalsSlotCount) {
  const Rival& rival = GameData::instance->rivals.front();
  EXPECT_TRUE(AIPlayer::GetRandomPinnedCards(rival, 0).empty());
  int rare = 0;
  int total = 0;
  for (int i = 0; i < 200; ++i) {
    std::vector<std::string> pinned = AIPlayer::GetRandomPinnedCards(rival, static_cast<int>(rival.slots.size()) + 4);
    ASSERT_LE(pinned.size(), rival.slots.size());
    for (size_t slot = 0; slot < pinned.size(); ++slot) {
      ++total;
      rare += static_cast<int>(GameData::instance->GetCardRarity(pinned[slot])) >= 2;
      // With every slot filled the i-th card is the i-th slot's.
      if (pinned.size() == rival.slots.size()) {
        EXPECT_TRUE(rival.slots[slot].IsCardEligible(pinned[slot]));
      }
    }
  }
  ASSERT_GT(total, 0);
  EXPECT_GT(rare, total / 10);      // about one in four
  EXPECT_LT(rare, total * 4 / 10);
}

}  // namespace
}  // namespace korvath::aitest
