// Crafting a card from the menus' scene, offline: the unlock dialog names the science of the
// card's rarity, and its "Okay" books the card through the backend client into the save.
#include <gtest/gtest.h>

#include <algorithm>

#include "ShellTestSupport.h"
#include "cards/Card.h"
#include "cards/GameData.h"
#include "cards/Stat.h"

namespace korvath {
namespace {

class CraftWindowTest : public test::ShellTest {};

TEST_F(CraftWindowTest, TheUnlockDialogShowsTheScienceAndOkayCraftsTheCard) {
  std::string locked;
  for (const std::string& id : GameData::instance->allDraftableCardIDs)
    if (GameData::instance->GetCardRarity(id) == RarityEnum::RARITY_COMMON_CARD &&
        std::find(user().unlockedCards().begin(), user().unlockedCards().end(), id) == user().unlockedCards().end()) {
      locked = id;
      break;
    }
  ASSERT_FALSE(locked.empty());
  // No view of the menus offers a craft control; the card's own operation opens the dialog.
  Card* card = GameData::instance->CreateCard(locked);
  card->HandleCraftClick();
  Frames(3);
  ASSERT_EQ(TopTitle(), "Unlock");
  std::vector<int> shown;  // the inline science icon's number
  for (const Stat* stat : TopDialog()->contentText->gameObject().GetComponentsInChildren<Stat>()) shown.push_back(stat->amount());
  EXPECT_EQ(shown, std::vector<int>{30});
  Shot("craft-dialog.png");
  Press("Okay");
  Frames(5);
  const std::vector<std::string>& owned = user().unlockedCards();
  EXPECT_NE(std::find(owned.begin(), owned.end(), locked), owned.end());
}

}  // namespace
}  // namespace korvath
