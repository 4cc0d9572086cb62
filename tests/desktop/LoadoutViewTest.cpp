// The loadout dialog in the offscreen window, reached from the play dialog and driven with the
// mouse on a profile fixture: the simple and the full form, pins shown and changed, the slots
// still to earn, two rivals in pass and play, the way to the rivals view, the promotion draw and
// pictures of both forms.
#include <algorithm>

#include "ShellDriver.h"
#include "app/WindowMatch.h"
#include "cards/Card.h"
#include "cards/GameData.h"
#include "cards/Player.h"
#include "engine/GameEngine.h"
#include "metagame/LocalStorageManager.h"
#include "metagame/RivalCard.h"
#include "presentation/FilterButton.h"
#include "scene/MenuScene.h"
#include "shell/LoadoutDialog.h"
#include "shell/ZimbrelPromo.h"

namespace korvath {
namespace {

// Walks the menus by clicks and presses to the loadout dialog, then compares what its buttons,
// pins and locked slots show with the user profile, and after a play click with the players of the
// match that starts. SetUp opens the shell and then writes the profile, so each test has its own
// edits in place before it opens the dialog. The helpers look the dialog up at every call and read
// its live lists, so apart from Shown they need a dialog that already exists. Choices made in the
// dialog go back into the profile, which is why tests read both sides.
class LoadoutViewTest : public test::ShellDriver {
 protected:
  void SetUp() override {
    ShellDriver::SetUp();
    Open();
    // ziana has one slot, nairi two; every other rival none.
    user().unlockedRivals.clear();
    // The slots cost 2, 3 and 3 xp in turn, each counted from where the last one ended. So 2 xp
    // just fills ziana's first slot, and nairi's 6 fill two (2 + 3) with 1 left toward the third.
    user().GetRivalData("ziana").xp = 2;
    user().GetRivalData("nairi").xp = 6;
    user().SetRivalID("");
  }
  LoadoutDialog* loadout() { return LoadoutDialog::Find(); }
  // A closed dialog may still be found, so its activity up through its parents decides, not the
  // pointer alone.
  bool Shown() { return loadout() && loadout()->gameObject().activeInHierarchy(); }
  // Starts from the main view: the play button must be clickable, so a loadout left open has to be
  // cancelled first.
  void OpenVsComputer() {
    Click(MenuScene::PLAY);
    Press("vs Computer");
    Press("Normal");
  }
  SceneObject* Button(const std::string& rivalID) {
    // Hidden buttons are searched too, so a locked rival of the simple form is found here though
    // Listed leaves it out. The pointer form of any_cast gives null for another type, so every
    // button's customData must hold exactly a const Rival*.
    for (const Ref<FilterButton>& button : loadout()->filterButtons)
      if ((*std::any_cast<const Rival*>(&button->customData))->rivalID == rivalID) return &button->gameObject();
    return nullptr;
  }
  std::vector<std::string> Listed() {
    std::vector<std::string> ids;
    // The order of the dialog's button list is kept, so comparing with a literal list also checks
    // the sorting.
    for (const Ref<FilterButton>& button : loadout()->filterButtons)
      if (button->gameObject().activeSelf()) ids.push_back((*std::any_cast<const Rival*>(&button->customData))->rivalID);
    return ids;
  }
  std::vector<std::string> Pinned() {
    std::vector<std::string> ids;
    // Pins come in slot order: entry 0 is the card of the first slot.
    for (const Ref<Card>& card : loadout()->pinnedCards) ids.push_back(card->cardID);
    return ids;
  }
  std::vector<std::string> LockedPanels() {
    std::vector<std::string> shown;
    // A panel's own switch is read, not its parents', so the texts are those of the slots still to
    // earn, in slot order.
    for (const Ref<SceneObject>& panel : loadout()->lockedSlots)
      if (panel->activeSelf()) shown.push_back(Named(*panel, "Description")->GetComponent<Text>()->text);
    return shown;
  }
  bool LooksSelected(const std::string& rivalID) {
    return Button(rivalID)->GetComponent<FilterButton>()->selectedHighlightImage->gameObject().activeSelf();
  }
};

TEST_F(LoadoutViewTest, TheSimpleFormListsPlayableRivalsAndPlaysTheChosenOne) {
  user().SetRivalID("kubra");  // saved, but without a slot: the table's first replaces it
  OpenVsComputer();
  ASSERT_TRUE(Shown());
  EXPECT_EQ(loadout()->currentRivalID, "ziana");
  // The replacement is written to the profile as well as shown, so "kubra" is gone from both.
  EXPECT_EQ(user().rivalID(), "ziana");
  EXPECT_EQ(Listed(), (std::vector<std::string>{"ziana", "nairi"}));
  EXPECT_EQ(Pinned(), user().GetPinnedCardsForRival("ziana", false));
  EXPECT_EQ(Pinned().size(), 1u);
  EXPECT_FALSE(loadout()->statsParent->activeSelf());
  EXPECT_FALSE(loadout()->lockedSlotsParent->activeSelf());
  EXPECT_TRUE(loadout()->editButton->activeSelf());
  EXPECT_FALSE(loadout()->vsText->gameObject().activeSelf());

  Click(Button("nairi"));
  EXPECT_EQ(user().rivalID(), "nairi");
  EXPECT_EQ(Pinned().size(), 2u);
  EXPECT_EQ(loadout()->descriptionText->text, GameData::instance->GetRivalByID("nairi")->description);
  EXPECT_TRUE(LooksSelected("nairi"));
  EXPECT_FALSE(LooksSelected("ziana"));
  Click("PlayLoadout");
  Frames(3);
  ASSERT_TRUE(shell->inMatch());
  EXPECT_EQ(shell->match()->match().engine().GetPlayerByLocation(0)->rivalID, "nairi");
}

TEST_F(LoadoutViewTest, TheFullFormShowsEveryRivalTheSlotsToEarnAndRefusesALockedOne) {
  user().flags.push_back(User::USERFLAG_FULL_LOADOUT);
  const std::vector<std::string> starters = GameData::instance->GetStarterCards();
  OpenVsComputer();
  ASSERT_TRUE(Shown());
  EXPECT_EQ(Listed().size(), GameData::instance->rivals.size());
  EXPECT_TRUE(loadout()->statsParent->activeSelf());
  // The counts: the starter cards, by type.
  for (size_t i = 0; i < Card::ORDERED_TYPES.size(); ++i)
    EXPECT_EQ(loadout()->labels[i]->text,
              std::to_string(std::count_if(starters.begin(), starters.end(), [&](const std::string& id) {
                // Label i must count the type at ORDERED_TYPES[i]; a dialog that filled its labels
                // in another order would fail here even with the right totals.
                return GameData::instance->GetCardType(id) == Card::ORDERED_TYPES[i];
              })))
        << Card::ORDERED_TYPES[i];

  Click(Button("nairi"));  // xp 6: two pins, the third slot at 1 of 3
  EXPECT_EQ(Pinned().size(), 2u);
  EXPECT_EQ(LockedPanels(), std::vector<std::string>{"1/3"});
  Frames(5);
  Shot("loadout_full.png");
  for (const char* id : {"ziana", "nairi", "kubra"}) {
    FilterButton* button = Button(id)->GetComponent<FilterButton>();
    EXPECT_TRUE(Drawn(button->icon.Get())) << id;  // the portrait, not a letter
    EXPECT_TRUE(Drawn(button->text.Get())) << id;
  }
  for (const Ref<Card>& card : loadout()->pinnedCards) EXPECT_TRUE(Drawn(card->titleText.Get())) << card->cardID;
  // Index 2 is the third slot, the one whose panel nairi still shows.
  EXPECT_TRUE(Drawn(Named(*loadout()->lockedSlots[2], "Description")->GetComponent<Text>()));
  for (const Ref<Text>& count : loadout()->labels) EXPECT_TRUE(Drawn(count.Get()));

  Click(Button("kubra"));  // no slot: three panels, and play refuses it
  EXPECT_TRUE(Pinned().empty());
  // Each panel shows the price of its own slot, not a running sum: the third reads 0/3 although 8
  // xp in all are needed to reach it.
  EXPECT_EQ(LockedPanels(), (std::vector<std::string>{"0/2", "0/3", "0/3"}));
  Click("PlayLoadout");
  EXPECT_EQ(TopTitle(), "Rival Locked");
  EXPECT_EQ(TopText(), "Please select an unlocked Rival");
  Press("Okay");
  // The refusal closes with its own button and leaves the loadout open under it, so another rival
  // can be chosen at once.
  EXPECT_TRUE(Shown());
  EXPECT_FALSE(shell->inMatch());
}

TEST_F(LoadoutViewTest, APinChangedInTheProfileShowsAtTheNextShowAndIsSaved) {
  OpenVsComputer();
  Click(Button("nairi"));
  std::vector<std::string> pins = Pinned();
  ASSERT_EQ(pins.size(), 2u);
  Click("CancelLoadout");
  EXPECT_FALSE(Shown());

  // Unpin the second card and pin another in its slot, as the rivals view does.
  const std::vector<std::string> owned = GameData::instance->GetStarterCards();
  // Takes the first starter card that is not pinned yet, so the change can be seen, and that fits
  // slot index 1, where it will stand.
  auto other = std::find_if(owned.begin(), owned.end(), [&](const std::string& id) {
    return std::find(pins.begin(), pins.end(), id) == pins.end() &&
           GameData::instance->GetRivalByID("nairi")->slots[1].IsCardEligible(id) && id != pins[0];
  });
  ASSERT_NE(other, owned.end());
  // The removal returns the index it freed. Handing that index to PinRivalCard puts the new card
  // in the same slot, so pins[0] keeps its place.
  const int index = user().RemovePinnedCard("nairi", pins[1]);
  EXPECT_EQ(index, 1);
  user().PinRivalCard("nairi", *other, index);
  // The pins were changed outside any view, so the mark is set by hand. The next opening of the
  // loadout finds it and saves the rival.
  user().GetRivalData("nairi").dirty = true;

  OpenVsComputer();
  EXPECT_EQ(Pinned(), (std::vector<std::string>{pins[0], *other}));
  // Offline the save file books the change, which clears the mark.
  EXPECT_FALSE(user().FindRivalData("nairi")->dirty);
  // Loaded from storage anew rather than read from user(), so the pins must have reached the save
  // and not just the profile in memory.
  const LocalUserData saved = LocalStorageManager::instance->LoadUserData();
  auto nairi = std::find_if(saved.unlockedRivals.begin(), saved.unlockedRivals.end(),
                            [](const User::RivalData& rival) { return rival.rivalID == "nairi"; });
  ASSERT_NE(nairi, saved.unlockedRivals.end());
  EXPECT_EQ(nairi->pinnedCards, (std::vector<std::string>{pins[0], *other}));
}

TEST_F(LoadoutViewTest, PassAndPlayChoosesTwoRivalsInTurn) {
  user().GetRivalData("nairi").xp = 0;  // the default second rival is locked
  // With nairi locked, kubra's one slot makes a second playable rival; without it no valid pair
  // could be chosen.
  user().GetRivalData("kubra").xp = 2;
  Click(MenuScene::PLAY);
  Press("Pass & Play");
  ASSERT_TRUE(Shown());
  EXPECT_TRUE(loadout()->selectTwoRivals);
  // The default stays in the second seat although it is locked and missing from the list, so the
  // play click further down is refused.
  EXPECT_EQ(loadout()->currentRivalID2, "nairi");
  EXPECT_TRUE(loadout()->vsText->gameObject().activeSelf());
  EXPECT_FALSE(loadout()->editButton->activeSelf());
  EXPECT_EQ(loadout()->descriptionText->text, "Select TWO Rivals");
  EXPECT_EQ(Listed(), (std::vector<std::string>{"ziana", "kubra"}));
  Click("PlayLoadout");
  EXPECT_EQ(TopText(), "Please select two unlocked Rivals");
  Press("Okay");

  // Clicks fill the seats in turn: the first click sets seat one, the second seat two, the third
  // seat one again. The four clicks of this test therefore end with ziana first and kubra second,
  // the reverse of the state after two.
  Click(Button("kubra"));  // the first seat
  Click(Button("ziana"));  // the second
  EXPECT_EQ(loadout()->currentRivalID, "kubra");
  EXPECT_EQ(loadout()->currentRivalID2, "ziana");
  EXPECT_TRUE(LooksSelected("kubra"));
  EXPECT_TRUE(LooksSelected("ziana"));
  std::vector<std::string> shown;
  for (RivalCard* card : loadout()->twoSelectedRivalsParent->GetComponentsInChildren<RivalCard>()) shown.push_back(card->rivalID);
  EXPECT_EQ(shown, (std::vector<std::string>{"kubra", "ziana"}));
  Frames(5);
  Shot("loadout_two.png");
  Click(Button("ziana"));  // the first seat again
  EXPECT_EQ(loadout()->currentRivalID, "ziana");
  Click(Button("kubra"));
  Click("PlayLoadout");
  Frames(3);
  ASSERT_TRUE(shell->inMatch());
  GameEngine& engine = shell->match()->match().engine();
  EXPECT_EQ(engine.GetPlayerByLocation(0)->rivalID, "ziana");
  EXPECT_EQ(engine.GetPlayerByLocation(1)->rivalID, "kubra");
  // The rematch opens no loadout: both seats keep their rivals.
  PlayToTheMenus();
  ASSERT_TRUE(MainViewShown());
  Click(MenuScene::REMATCH);
  Frames(3);
  ASSERT_TRUE(shell->inMatch());
  // The rematch is a new match with its own engine, so the reference is fetched again and the one
  // from the first match is not used any more.
  GameEngine& again = shell->match()->match().engine();
  EXPECT_EQ(again.GetPlayerByLocation(0)->rivalID, "ziana");
  EXPECT_EQ(again.GetPlayerByLocation(1)->rivalID, "kubra");
}

TEST_F(LoadoutViewTest, TheSecondRivalStartsAsTheTablesSecondAtEveryShow) {
  // kubra is locked in the fixture; one slot makes it a choice that differs from the default
  // second, nairi.
  user().GetRivalData("kubra").xp = 2;
  Click(MenuScene::PLAY);
  Press("Pass & Play");
  Click(Button("ziana"));
  Click(Button("kubra"));
  EXPECT_EQ(loadout()->currentRivalID2, "kubra");
  Click("CancelLoadout");
  Click(MenuScene::PLAY);
  Press("Pass & Play");
  EXPECT_EQ(loadout()->currentRivalID2, "nairi");
}

TEST_F(LoadoutViewTest, TheEditButtonLeadsToTheRivalsView) {
  OpenVsComputer();
  Click(loadout()->editButton.Get());
  EXPECT_EQ(TopTitle(), "Guaranteed Cards");
  Press("Choose Cards");
  EXPECT_FALSE(Shown());
  // View 1 is the rivals view. It must be active up through its parents, so the menu really
  // switched to it.
  EXPECT_TRUE(menu().views[1]->activeInHierarchy());
  EXPECT_FALSE(shell->inMatch());
}

// Escape closes the loadout as its cancel button does, and first a dialog opened over it.
TEST_F(LoadoutViewTest, EscapeClosesTheLoadoutAndWhatIsOpenOverIt) {
  OpenVsComputer();
  ASSERT_TRUE(Shown());
  Click(loadout()->editButton.Get());
  ASSERT_EQ(TopTitle(), "Guaranteed Cards");
  Key(SDLK_ESCAPE);
  EXPECT_EQ(TopDialog(), nullptr);
  EXPECT_TRUE(Shown());
  Key(SDLK_ESCAPE);
  EXPECT_FALSE(Shown());
  // The second Escape is used up by the loadout and must not also bring up the settings over the
  // main view.
  EXPECT_FALSE(menu().settingsDialogShown());
  EXPECT_TRUE(MainViewShown());
  EXPECT_FALSE(shell->inMatch());
}

TEST_F(LoadoutViewTest, ThePromotionIsDrawnOnlyForSeasonedPlayersAboutOneShowInFour) {
  OpenVsComputer();
  // Equal bounds of 0 ask for no badge at all: 19 games are too few, and the flag turns it off at
  // 20. The other two cases expect the same quarter at 20 games as at 200.
  struct Case {
    int games;
    bool flagged;
    double low, high;
  } cases[] = {{19, false, 0, 0}, {20, true, 0, 0}, {20, false, 0.2, 0.3}, {200, false, 0.2, 0.3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.games);
    user().completedSoloGames = c.games;
    user().flags.clear();
    if (c.flagged) user().flags.push_back(LoadoutDialog::NO_PROMOTION_FLAG);
    int shown = 0;
    // With a chance of one in four, 4000 draws spread by about 0.007 around 0.25, so the band from
    // 0.2 to 0.3 is some seven deviations wide on each side and chance does not upset it.
    for (int i = 0; i < 4000; ++i) shown += loadout()->DrawPromotionBadge();
    EXPECT_GE(shown / 4000.0, c.low);
    EXPECT_LE(shown / 4000.0, c.high);
  }
  // A drawn badge is the promotion's own, in its corner of the dialog.
  user().completedSoloGames = 200;
  user().flags.clear();
  SceneObject* corner = loadout()->zimbrelParent.Get();
  // At one in four, 60 shows without a badge happen about three times in a hundred million, so the
  // limit ends a broken loop without failing a good one.
  for (int show = 0; show < 60 && corner->ChildCount() == 0; ++show) LoadoutDialog::Show(nullptr, false);
  ASSERT_EQ(corner->ChildCount(), 1);
  // The pointer is used across several closings and reopenings, so the badge must stay the same
  // object in its corner and be switched on and off rather than built anew.
  ZimbrelPromo* promo = corner->GetChild(0)->GetComponent<ZimbrelPromo>();
  ASSERT_TRUE(promo);
  // Its dialog opened and closed, the badge dances again at the next show that draws it.
  Click("CancelLoadout");
  OpenVsComputer();
  for (int show = 0; show < 60 && !promo->dancingParent->activeInHierarchy(); ++show) {
    Click("CancelLoadout");
    OpenVsComputer();
  }
  ASSERT_TRUE(promo->dancingParent->activeInHierarchy());
  Click(promo->dancingParent.Get());
  ASSERT_TRUE(promo->dialogParent->activeInHierarchy());
  Click(promo->dialogParent->FindDescendant("Close"));
  // Opening the badge's dialog stops the dance, and closing it does not bring the dance back
  // within the same show.
  EXPECT_FALSE(promo->dancingParent->activeInHierarchy());
  bool dancing = false;
  for (int show = 0; show < 60 && !dancing; ++show) {
    Click("CancelLoadout");
    OpenVsComputer();
    // Watches the badge itself and not its dancing part, so the expectations after the loop still
    // test something: a badge that is shown again must also have gone back to dancing.
    dancing = corner->GetChild(0)->activeInHierarchy();
  }
  ASSERT_TRUE(dancing);
  EXPECT_TRUE(promo->dancingParent->activeInHierarchy());
  EXPECT_FALSE(promo->dialogParent->activeInHierarchy());
}

}  // namespace
}  // namespace korvath
