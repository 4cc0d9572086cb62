/*
 * Follows quests from the rules that choose and advance them to the cards that show them. The
 * quest manager fills, advances and removes entries in the user's currentQuests, and the view
 * draws one card per slot from that list. Claims and dismissals change the list and go to the fake
 * backend, whose failure has to restore it. Many tests write the user's lists directly to begin
 * from a known state, so they depend on the real quest ids.
 */
#include <gtest/gtest.h>

#include "metagame/IClaimableReward.h"
#include "metagame/QuestCard.h"
#include "metagame/QuestsDialog.h"
#include "metagame/QuestsView.h"
#include "platform/ui/Button.h"
#include "tests/metagame/MetagameScene.h"

namespace korvath::profiletest {
namespace {

using Type = Quest::QuestType;

// Keeps the slot order, so a comparison also notices a quest that came back in the wrong place.
std::vector<std::string> Ids(const User& user) {
  std::vector<std::string> ids;
  for (const auto& quest : user.currentQuests) ids.push_back(quest.questID);
  return ids;
}

// Builds an entry without asking the quest manager, which lets a test hold an id that no quest
// has.
User::QuestData Held(const std::string& id, int progress = 0, const std::string& rival = "", const std::string& card = "") {
  User::QuestData quest;
  quest.questID = id;
  quest.progress = progress;
  quest.rivalID = rival;
  quest.cardID = card;
  return quest;
}

TEST(QuestTest, ANewPlayerStartsOnTheIntroLine) {
  MetagameScene scene;
  scene.quests->CheckAndRefillQuests();
  EXPECT_EQ(Ids(scene.user()), (std::vector<std::string>{"iTutorials", "iWin1Normal", "iWin1Hard"}));
  // The key lists each id and its progress, every value followed by a comma. It therefore changes
  // when a quest is replaced as well as when one advances.
  EXPECT_EQ(scene.quests->GetCurrentStateKey(), "iTutorials,0,iWin1Normal,0,iWin1Hard,0,");
  // Only the beginning is compared, because the times after the count are of no interest here.
  EXPECT_EQ(scene.backend.sent.back().rfind("SetCurrentQuests(3,", 0), 0u);
  // Tutorials count from the completed ones.
  scene.user().tutorialsCompleted = {"a", "b", "c"};
  // The stored progress is still 0. The three finished tutorials alone make the quest complete.
  EXPECT_TRUE(scene.user().HasACompleteQuest());
  EXPECT_EQ(scene.quests->GetCurrentStateKey(), "iTutorials,3,iWin1Normal,0,iWin1Hard,0,");
  // The removed quest is recorded as completed and the next one of the intro line joins at the
  // end, so the other two move up a slot.
  ASSERT_TRUE(scene.quests->RemoveQuest(scene.user().currentQuests[0]));
  EXPECT_EQ(Ids(scene.user()), (std::vector<std::string>{"iWin1Normal", "iWin1Hard", "iViewRules"}));
  EXPECT_EQ(scene.user().completedIntroQuests, (std::vector<std::string>{"iTutorials"}));
  EXPECT_FALSE(scene.quests->RemoveQuest(Held("iTutorials")));  // no longer held
}

// The progress list gives the expected values after the event, index by index for the held quests.
// An empty gameType stands for an event outside a game.
struct ProgressCase {
  std::vector<User::QuestData> held;
  Type type;
  std::optional<int> gameType;
  std::string rival;
  std::vector<std::string> cards;
  int amount;
  std::vector<int> progress;
};

// A quest advances only if the event's kind, game type, rival and card all fit it. Progress is not
// cut off at the goal: 199 culture points plus 30 give 229. A quest that is already complete stays
// where it is, and an id without a quest is left alone.
TEST(QuestTest, EventsAdvanceEveryMatchingQuest) {
  const std::vector<ProgressCase> cases = {
      // A win as Ziana against the Normal computer: the win calls, then the completed game.
      {{Held("iWin1Normal"), Held("iWin2Ziana", 0, "ziana"), Held("iComplete5AnyMode")}, Type::WinGame, 5, "ziana", {}, 1, {1, 1, 0}},
      {{Held("iWin1Normal"), Held("iWin2Ziana", 0, "ziana"), Held("iComplete5AnyMode")}, Type::CompleteGame, 5, "ziana", {}, 1, {0, 0, 1}},
      // Pass and play counts only where 7 is among the types.
      {{Held("complete2Friend"), Held("iComplete5AnyMode")}, Type::CompleteGame, 7, "ziana", {}, 1, {1, 0}},
      {{Held("earn200CultureVP", 199)}, Type::EarnCultureVP, 1, "kubra", {}, 30, {229}},
      {{Held("iWin2Ziana", 0, "ziana")}, Type::WinGame, 1, "kubra", {}, 1, {0}},
      {{Held("win2WithCard", 0, "", "stone")}, Type::WinGame, 1, "kubra", {"wood", "stone"}, 1, {1}},
      {{Held("win2WithCard", 0, "", "stone")}, Type::WinGame, 1, "kubra", {"wood"}, 1, {0}},
      {{Held("iViewRules")}, Type::ViewRules, std::nullopt, "", {}, 1, {1}},
      {{Held("iWin1Hard", 1)}, Type::WinGame, 1, "", {}, 1, {1}},  // complete: no further progress
      {{Held("iWin1Hard")}, Type::WinGame, 1, "", {}, 0, {0}},
      {{Held("retiredOrUnknown")}, Type::WinGame, 1, "", {}, 1, {0}},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    // Names the index of the case in a failure message, as the cases carry no names.
    SCOPED_TRACE(i);
    // Each case gets a fresh profile, so no progress leaks into the next one.
    MetagameScene scene;
    scene.user().currentQuests = cases[i].held;
    scene.quests->UpdateQuestProgress(cases[i].type, cases[i].gameType, cases[i].rival, cases[i].cards,
                                      cases[i].amount, true);
    std::vector<int> progress;
    for (const auto& quest : scene.user().currentQuests) progress.push_back(quest.progress);
    EXPECT_EQ(progress, cases[i].progress);
  }
}

TEST(QuestTest, LabelsTheGameTypes) {
  MetagameScene scene;
  // The space at the end of the two computer labels is part of the expected text.
  const std::vector<std::pair<std::string, std::string>> labels = {
      {"iTutorials", ""},
      {"iWin1Normal", "vs Normal Computer "},
      {"iWin1Hard", "vs Hard Computer "},
      {"iComplete2Anyone_2", "vs Anyone"},
      {"complete2Friend", "vs Friend or Pass & Play"},
      {"iComplete5AnyMode", "Any mode except Pass & Play"},
  };
  for (const auto& [id, label] : labels) EXPECT_EQ(scene.quests->GetQuestByID(id)->GetGameType(), label) << id;
  // Types 1 and 5 are the hard and the normal computer, so a quest that accepts both names no
  // difficulty.
  EXPECT_EQ(Quest::CreateQuest("x", "", "", Quest::QuestLine::Main, Quest::RewardType::Coins, 1, std::vector<int>{1, 5},
                               Type::WinGame, 1).GetGameType(), "vs Computer");
  // Joined with another opponent the computer gets the shorter "Hard Comp", and the order of the
  // types in the list does not decide the order of the words.
  EXPECT_EQ(Quest::CreateQuest("x", "", "", Quest::QuestLine::Main, Quest::RewardType::Coins, 1,
                               std::vector<int>{2, 3, 1}, Type::WinGame, 1).GetGameType(), "vs Hard Comp or Anyone");
  // The title belongs to the held entry, not to the quest alone: its rival id is turned into the
  // name in front of "Victory".
  EXPECT_EQ(scene.quests->GetQuestByID("win2AsRival")->GetTitle(Held("win2AsRival", 0, "ziana")), "Ziana Victory");
}

TEST(QuestTest, CopiesDifferingInRivalOrCardAreNotTooSimilar) {
  struct Case { User::QuestData one, two; bool similar; };
  // Progress plays no part: the same quest for the same rival is too similar even at 0 and 3.
  for (const Case& c : std::vector<Case>{{Held("a"), Held("b"), false},
                                         {Held("a"), Held("a"), true},
                                         {Held("w", 0, "ziana"), Held("w", 0, "kubra"), false},
                                         {Held("w", 0, "ziana"), Held("w", 3, "ziana"), true},
                                         {Held("c", 0, "", "stone"), Held("c", 0, "", "wood"), false},
                                         {Held("c", 0, "", "stone"), Held("c", 0, "", "stone"), true}})
    EXPECT_EQ(QuestManager::AreQuestsTooSimilar(c.one, c.two), c.similar) << c.one.ToString() << c.two.ToString();
}

TEST(QuestTest, AQuestWhoseRivalCannotBeResolvedIsNotOffered) {
  MetagameScene scene;
  // With the whole intro line completed, the next quest has to come from the main groups.
  for (const Quest* quest : scene.quests->introQuestLine) scene.user().completedIntroQuests.push_back(quest->id());
  // A chance of 1 makes the choice of group certain, so only the choice within the group stays
  // random.
  scene.quests->group1Chance = 1;  // the group of "<rival> Victory" and "<card> Victory"
  for (int i = 0; i < 20; ++i) {
    std::optional<User::QuestData> next = scene.quests->GetNextQuest();
    ASSERT_TRUE(next);
    EXPECT_EQ(next->questID, "win2WithCard");  // no rare rival is owned
  }
  // 2 experience is the first threshold and makes kubra an owned rival, so the rival quest can now
  // be filled in.
  scene.user().GetRivalData("kubra").xp = 2;
  bool rivalQuest = false;
  // Up to 40 tries are allowed because the card quest can still be drawn. The loop ends at the
  // first rival quest.
  for (int i = 0; i < 40 && !rivalQuest; ++i)
    if (auto next = scene.quests->GetNextQuest(); next->questID == "win2AsRival") {
      rivalQuest = true;
      EXPECT_EQ(next->rivalID, "kubra");
    }
  EXPECT_TRUE(rivalQuest);
}

TEST(QuestTest, OneDismissalPerDay) {
  MetagameScene scene;
  int64_t now = GameEngine::UnixTimestamp(true);
  // A full day of 86400 seconds is not yet enough. The wait ends one second later.
  scene.user().lastQuestDismissTime = static_cast<int>(now - 86400);
  EXPECT_FALSE(scene.user().CanDismissQuest(Held("a")));
  scene.user().lastQuestDismissTime = static_cast<int>(now - 86401);
  EXPECT_TRUE(scene.user().CanDismissQuest(Held("a")));
}

// The empire view's reward widget as far as a quest card uses it.
class RewardWidget : public Component, public IClaimableReward {
 public:
  // Counts the grants, so a test can show that a failed claim paid out nothing.
  int granted = 0;
  std::string shown;
  void Reset() override { shown.clear(); }
  void ShowCoinReward(int coins) override { shown = std::to_string(coins) + " coins"; }
  void ShowRivalCardReward(const std::string& rivalID, int count) override { shown = std::to_string(count) + " " + rivalID; }
  void ShowCardReward(const std::string& cardID) override { shown = cardID; }
  void PlayCelebrationEffects() override {}
  // Closes the saving dialog it was handed and reports success at once, so the claim is finished
  // when the button's handler returns.
  void GrantCurrentReward(Ref<Dialog> saving, Claim, const std::string&, const std::string&,
                          std::function<void(bool)> then) override {
    ++granted;
    if (saving) saving->Close();
    then(true);
  }
};

class QuestCardTest : public ::testing::Test {
 protected:
  QuestCardTest() {
    // Puts the last dismissal far in the past, so the daily limit does not block the first one.
    scene.user().lastQuestDismissTime = 0;
    view = scene.rt.Instantiate(MetagameTemplates::QUESTS_VIEW, scene.menuCanvas)->GetComponent<QuestsView>();
  }
  // at() throws on a missing slot, which fails the test instead of reading past the list.
  QuestCard* Card(size_t i) { return view->questCards.at(i).Get(); }
  MetagameScene scene;
  QuestsView* view = nullptr;
};

TEST_F(QuestCardTest, ShowsProgressOnceAndEmptySlots) {
  // With every other intro quest completed and the main groups emptied below, the held quest is
  // the last one available and two slots must stay empty.
  scene.user().completedIntroQuests = {"iTutorials", "iWin1Normal", "iWin1Hard", "iViewRules", "iWin2Ziana",
                                       "iComplete2Anyone_2"};
  scene.user().currentQuests = {Held("iComplete5AnyMode", 1)};
  // The step from 1 to 2 goes through the manager so that the view has recent progress to
  // announce.
  scene.quests->UpdateQuestProgress(Type::CompleteGame, 1, "ziana", std::nullopt, 1, true);
  // Nothing to refill with.
  for (auto* group : {&scene.quests->mainQuestGroup1, &scene.quests->mainQuestGroup2, &scene.quests->mainQuestGroup3})
    group->clear();
  view->Load();
  scene.Frames(1);
  EXPECT_EQ(Card(0)->progressText->text, "Progress! 2/5");
  EXPECT_EQ(Card(0)->progressText->color, QuestCard::kRecentProgressColor);
  EXPECT_EQ(Card(0)->gameTypeText->text, "Any mode except Pass & Play");
  EXPECT_TRUE(Card(0)->dismissButton->gameObject().activeSelf());
  EXPECT_FALSE(Card(0)->claimButton->gameObject().activeSelf());
  for (size_t i : {1u, 2u}) {
    EXPECT_TRUE(Card(i)->noQuestAvailableText->gameObject().activeSelf());
    EXPECT_EQ(Card(i)->titleText->text, "");
    EXPECT_FALSE(Card(i)->claimButton->gameObject().activeSelf());
    EXPECT_FALSE(Card(i)->dismissButton->gameObject().activeSelf());
  }
  // Nothing has changed since the first load, so the announcement and its colour must be gone.
  view->Load();
  EXPECT_EQ(Card(0)->progressText->text, "2/5");
  EXPECT_EQ(Card(0)->progressText->color, QuestCard::kProgressColor);
  EXPECT_EQ(QuestsView::lastSeenQuestsStateKey, "iComplete5AnyMode,2,");
  // At 2 of 5 the claim is refused with a log line, even though the hidden button's handler is
  // called directly.
  Card(0)->HandleClaimButton();
  EXPECT_TRUE(std::find(scene.logLines.begin(), scene.logLines.end(), "Cannot claim yet") != scene.logLines.end());
}

TEST_F(QuestCardTest, AFailedClaimOrDismissalPutsTheQuestBack) {
  view->Load();
  scene.Frames(1);
  // A full copy, since scene.user() returns a reference that would change along with the profile.
  User before = scene.user();
  scene.user().tutorialsCompleted = {"a", "b", "c"};
  // The widget is added before the second load, which is when the card hands it the reward to
  // show.
  RewardWidget* reward = Card(0)->gameObject().AddComponent<RewardWidget>();
  view->Load();
  ASSERT_TRUE(Card(0)->claimButton->gameObject().activeSelf());
  EXPECT_EQ(reward->shown, "50 coins");

  scene.backend.succeed = false;
  Card(0)->HandleClaimButton();
  // The order counts too: the quest has to return to slot 0, not to the end of the list.
  EXPECT_EQ(Ids(scene.user()), Ids(before));
  EXPECT_TRUE(scene.user().completedIntroQuests.empty());
  EXPECT_EQ(reward->granted, 0);

  Card(1)->HandleDismissButton();
  EXPECT_EQ(Ids(scene.user()), Ids(before));
  EXPECT_EQ(scene.user().lastQuestDismissTime, 0);  // no dismissal timer started
  // Both failures must also have closed their saving dialog.
  EXPECT_EQ(scene.SavingDialogs(), 0);

  scene.backend.succeed = true;
  Card(0)->HandleClaimButton();
  EXPECT_EQ(reward->granted, 1);
  EXPECT_EQ(Ids(scene.user()), (std::vector<std::string>{"iWin1Normal", "iWin1Hard", "iViewRules"}));
  // Slot 1 now holds iWin1Hard, as the claim moved the others up. Only this successful dismissal
  // starts the daily wait.
  Card(1)->HandleDismissButton();
  EXPECT_GT(scene.user().lastQuestDismissTime, 0);
  Card(0)->HandleDismissButton();  // one dismissal a day
  EXPECT_TRUE(std::find(scene.logLines.begin(), scene.logLines.end(), "Cannot dismiss yet") != scene.logLines.end());
}

// The dialog opens in the live layer, is made once, and shows the server's list when the account
// comes down while it is open.
TEST(QuestsDialogTest, OpensOnceAndShowsTheServersQuestsAfterAnAccountDownload) {
  MetagameScene scene;
  int closed = 0;
  QuestsDialog::Show([&closed] { ++closed; });
  QuestsDialog* dialog = QuestsDialog::Find();
  ASSERT_TRUE(dialog);
  EXPECT_EQ(dialog->gameObject().parent(), scene.dialogs->LiveLayer());
  // Reads the card anew at each call, so the same lambda sees the titles before and after the
  // download.
  auto title = [&](size_t i) { return dialog->questsView->questCards.at(i)->titleText->text; };
  EXPECT_EQ(title(0), "Learn the Game");
  // The answer is queued before the refresh that uses it up. It carries one quest at progress 1,
  // which must replace the list on screen without reopening the dialog.
  scene.service.answers.push_back(test::ScriptedBackendService::Ok(
      {{"currentQuests", nlohmann::json::array({{{"questID", "win2Hard"}, {"progress", 1}}})}}));
  scene.sparks->RefreshAccountDetails();
  scene.Frames();
  EXPECT_EQ(title(0), "Hard Yet Worthwhile");
  EXPECT_EQ(dialog->questsView->questCards.at(0)->progressText->text, "1/2");
  dialog->Close();
  // Opening again without a completion must not run the first one a second time, so the count
  // stays at 1.
  QuestsDialog::Show(nullptr);  // the same dialog again, its completion kept until it runs
  EXPECT_EQ(QuestsDialog::Find(), dialog);
  EXPECT_EQ(closed, 1);
}

}  // namespace
}  // namespace korvath::profiletest
