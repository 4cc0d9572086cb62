// The rivals view in the window, driven by pointer events on a profile of the test's making:
// pinning cards into a rival's slots and leaving the view, unlocking a slot early with science
// offline and against a server that refuses it, and the picture of the view with a slot chosen.
#include <algorithm>

#include "ShellViewFixture.h"
#include "cards/Card.h"
#include "cards/GameData.h"
#include "cards/SlotDefinition.h"
#include "cards/Stat.h"
#include "metagame/RivalCard.h"
#include "presentation/CardEffects.h"
#include "presentation/FilterButton.h"
#include "shell/LockedRivalSlot.h"
#include "shell/RivalsView.h"

namespace korvath {
namespace {

class RivalsViewTest : public test::ShellViewTest {
 protected:
  RivalsView& View() { return *menu().views[1]->GetComponent<RivalsView>(); }
  void OpenView() {
    Click("Rivals");
    Frames(2);
    ASSERT_TRUE(menu().views[1]->activeSelf());
  }
  static LocalUserData Save(const std::string& rivalID, int xp) {
    LocalUserData save;
    save.unlockedRivals = {User::RivalData("ziana"), User::RivalData("nairi"), User::RivalData("kubra")};
    for (User::RivalData& rival : save.unlockedRivals)
      if (rival.rivalID == rivalID) rival.xp = xp;
    return save;
  }
  std::vector<std::string> Pins() {
    std::vector<std::string> ids;
    for (const Ref<Card>& card : View().pinnedCards) ids.push_back(card->cardID);
    return ids;
  }
  LockedRivalSlot& Panel(size_t slot) { return *View().lockedSlots.at(slot); }
  SceneObject* UnlockControl(size_t slot) {
    CardEffects* effects = Panel(slot).GetComponent<CardEffects>();
    return effects && effects->craftButton ? &effects->craftButton->gameObject() : nullptr;
  }
  User::RivalData SavedRival(const std::string& rivalID) {
    for (const User::RivalData& saved : SavedProfile().unlockedRivals)
      if (saved.rivalID == rivalID) return saved;
    return User::RivalData();
  }
  static bool Has(const std::vector<std::string>& ids, const std::string& id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
  }
};

TEST_F(RivalsViewTest, ASwapStaysInItsSlotAndLeavingTheViewSavesThePins) {
  OpenOffline(Save("ziana", 5));
  OpenView();
  RivalsView& view = View();
  EXPECT_EQ(view.currentRivalID, "ziana");
  ASSERT_EQ(view.pinnedCards.size(), 2u);  // both unlocked slots filled
  EXPECT_FALSE(Panel(0).gameObject().activeSelf());
  EXPECT_FALSE(Panel(1).gameObject().activeSelf());
  ASSERT_TRUE(Panel(2).gameObject().activeSelf());
  EXPECT_EQ(Panel(2).description->text, "0/3");
  EXPECT_TRUE(Drawn(view.clickToSelectText.Get()));
  EXPECT_TRUE(view.currentTypeCards.empty());

  // A pinned card lists what fits its slot, pinned cards included.
  Click(view.pinnedCards[0]);
  ASSERT_EQ(view.cardToReplace.Get(), view.pinnedCards[0].Get());
  ASSERT_FALSE(view.currentTypeCards.empty());
  const SlotDefinition& slot0 = GameData::instance->GetRivalByID("ziana")->slots[0];
  for (const Ref<Card>& listed : view.currentTypeCards) EXPECT_TRUE(slot0.IsCardEligible(listed->cardID)) << listed->cardID;
  EXPECT_TRUE(view.slotGlow->gameObject().activeSelf());
  EXPECT_FALSE(view.clickToSelectText->gameObject().activeSelf());

  // A listed card swaps into the same slot, which stays selected; the list stays as it was.
  std::vector<std::string> before = Pins();
  auto fresh = std::find_if(view.currentTypeCards.begin(), view.currentTypeCards.end(),
                            [&](const Ref<Card>& c) { return !Has(before, c->cardID); });
  ASSERT_NE(fresh, view.currentTypeCards.end());
  const std::string chosen = (*fresh)->cardID;
  const size_t listed = view.currentTypeCards.size();
  Click(*fresh);
  EXPECT_EQ(Pins(), (std::vector<std::string>{chosen, before[1]}));
  ASSERT_TRUE(view.cardToReplace);
  EXPECT_EQ(view.cardToReplace->cardID, chosen);
  EXPECT_EQ(view.currentTypeCards.size(), listed);
  EXPECT_TRUE(menu().user.GetRivalData("ziana").dirty);
  // The listed card that is pinned already changes nothing.
  for (const Ref<Card>& card : view.currentTypeCards)
    if (card->cardID == chosen) {
      Click(card);
      break;
    }
  EXPECT_EQ(Pins(), (std::vector<std::string>{chosen, before[1]}));

  // Another rival: no selection, no list, and it becomes the rival of the next match.
  for (const Ref<FilterButton>& button : view.filterButtons)
    if (std::any_cast<std::string>(button->customData) == "kubra") Click(button);
  EXPECT_EQ(view.currentRivalID, "kubra");
  EXPECT_EQ(menu().user.rivalID(), "kubra");
  EXPECT_FALSE(view.cardToReplace);
  EXPECT_TRUE(view.currentTypeCards.empty());

  Click(menu().views[1]->FindChild("Back"));
  EXPECT_TRUE(menu().views[MainMenuManager::MAIN_MENU_VIEW]->activeSelf());
  EXPECT_FALSE(menu().user.GetRivalData("ziana").dirty);
  EXPECT_EQ(SavedRival("ziana").pinnedCards, (std::vector<std::string>{chosen, before[1]}));
}

// Offline the local save books the unlock: the experience and the science change with it.
TEST_F(RivalsViewTest, ASlotUnlockedEarlyOfflineTakesItsScienceAndFillsTheSlot) {
  OpenOffline(Save("ziana", 3));
  menu().user.science = 250;
  OpenView();
  RivalsView& view = View();
  ASSERT_EQ(view.pinnedCards.size(), 1u);
  EXPECT_EQ(Panel(1).description->text, "1/3");
  EXPECT_EQ(Panel(2).description->text, "0/3");
  EXPECT_EQ(Panel(1).scienceCostUntilNextLevel, 200);  // 2 cards of a rare rival
  ASSERT_TRUE(UnlockControl(1));
  EXPECT_TRUE(UnlockControl(1)->activeSelf());

  Click(UnlockControl(1));
  EXPECT_EQ(TopTitle(), "Unlock New Card Slot");
  EXPECT_EQ(TopText(), "You need 2 cards to unlock the next slot");
  Frames(30);
  Shot("rivals_unlock_dialog.png");
  Dialog* offer = TopDialog();
  ASSERT_EQ(offer->cardParent->ChildCount(), 1);
  Text* count = offer->cardParent->GetChild(0)->GetChild(1)->GetComponent<Text>();
  EXPECT_EQ(count->text, "x 2");
  EXPECT_TRUE(Drawn(count));
  RivalCard* pictured = offer->cardParent->GetComponentInChildren<RivalCard>();
  ASSERT_TRUE(pictured);
  EXPECT_EQ(pictured->titleText->text, "Ziana");
  EXPECT_TRUE(Drawn(pictured->titleText.Get()));
  Press("Buy");
  Frames(3);
  EXPECT_EQ(TopTitle(), "New Card Slot Unlocked!");
  EXPECT_EQ(menu().user.GetRivalXP("ziana"), 5);
  EXPECT_EQ(menu().user.science, 50);
  EXPECT_FALSE(Panel(1).waitingForServer);
  EXPECT_EQ(view.pinnedCards.size(), 2u);  // the new slot filled at once
  EXPECT_FALSE(Panel(1).gameObject().activeSelf());
  EXPECT_EQ(Panel(2).description->text, "0/3");
  ASSERT_TRUE(UnlockControl(2));
  EXPECT_FALSE(UnlockControl(2)->activeSelf());  // 300 science needed, 50 left
  EXPECT_EQ(SavedRival("ziana").xp, 5);
}

// A server that refuses the unlock leaves experience and science as they were, and the panel
// takes taps again.
TEST_F(RivalsViewTest, AnUnlockTheServerRefusesChangesNothing) {
  OpenOnline("rhea");
  OpenView();
  for (int i = 0; i < 60; ++i) {  // the answers to the downloads and to the pins the view stored
    Frames(1);
    SDL_Delay(5);
  }
  menu().user.science = 500;  // more than the account holds on the server
  Panel(1).RefreshUI();
  ASSERT_EQ(View().currentRivalID, "ziana");
  ASSERT_EQ(menu().user.GetRivalXP("ziana"), 2);  // a starter rival: its first slot open
  const std::vector<std::string> pinned = Pins();
  ASSERT_TRUE(Panel(1).gameObject().activeSelf());
  ASSERT_TRUE(UnlockControl(1));
  Click(UnlockControl(1));
  ASSERT_EQ(TopTitle(), "Unlock New Card Slot");
  Press("Buy");
  WaitFor([this] { return TopTitle() == "Error"; });
  ASSERT_EQ(TopTitle(), "Error");
  EXPECT_TRUE(Panel(1).waitingForServer);
  Press("Okay");
  Frames(2);
  EXPECT_FALSE(Panel(1).waitingForServer);
  EXPECT_EQ(menu().user.GetRivalXP("ziana"), 2);
  EXPECT_EQ(menu().user.science, 500);
  EXPECT_EQ(Pins(), pinned);
  Click(UnlockControl(1));
  EXPECT_EQ(TopTitle(), "Unlock New Card Slot");  // the panel answers again
}

// The pinned cards show their numbers on them from the first frame: a card's first numbers do
// not pop.
TEST_F(RivalsViewTest, ThePinnedCardsNumbersStayOnTheCardsAsTheViewOpens) {
  OpenOffline(Save("ziana", 5));
  OpenView();
  ASSERT_EQ(View().pinnedCards.size(), 2u);
  for (const Ref<Card>& card : View().pinnedCards) {
    const Rect face = ScreenRect(card->cardImage->gameObject());
    for (const Stat* stat : {card->attStat.Get(), card->culStat.Get(), card->durStat.Get()}) {
      if (!stat->gameObject().activeInHierarchy()) continue;
      EXPECT_TRUE(Inside(ScreenRect(stat->icon->gameObject()), face)) << card->cardID << " " << stat->spriteKey;
    }
  }
}

// The view with a slot chosen: the rivals, the pinned cards, the locked slot's progress and the
// cards that fit, each drawn.
TEST_F(RivalsViewTest, PictureWithASlotChosen) {
  OpenOffline(Save("ziana", 5));
  OpenView();
  RivalsView& view = View();
  Click(view.pinnedCards[1]);
  Frames(45);  // the numbers' pops are over
  Shot("rivals_view.png");
  EXPECT_TRUE(Drawn(view.descriptionText.Get()));
  EXPECT_EQ(view.descriptionText->text, "Ziana, Orphan Queen");
  EXPECT_TRUE(Drawn(Panel(2).description.Get()));
  EXPECT_TRUE(Drawn(view.pinnedCards[0]->titleText.Get()));
  EXPECT_TRUE(Drawn(view.currentTypeCards.front()->titleText.Get()));
  EXPECT_TRUE(Drawn(view.filterButtons.front()->text.Get()));
  EXPECT_TRUE(Drawn(view.slotDescriptions[0].Get()));
}

}  // namespace
}  // namespace korvath
