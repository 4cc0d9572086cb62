/*
 * Plays the end of a match in a MetagameScene and checks what the player sees and what reaches the
 * backend. HandleGameOver books the match and opens the stats dialog; closing that leads to the
 * chest selector if a reward is due, and after the pick to the quests dialog and the menus.
 * Tutorials take a shorter path with their own coin reward. Backend answers are scripted in
 * advance, and frames must run between an action and the checks on its dialogs.
 */
#include <gtest/gtest.h>

#include "metagame/MetagameManager.h"
#include "metagame/OfflineMatches.h"
#include "metagame/QuestsDialog.h"
#include "platform/files/FileStore.h"
#include "platform/ui/Button.h"
#include "tests/metagame/MetagameScene.h"

namespace korvath::profiletest {
namespace {

using nlohmann::json;

// One row of the table below: gameType and result go in, the rest is what the stats dialog must
// hold. The numbers for gameType are those of MetagameScene::SetGameType. The tier is checked even
// where no chest is offered, and is LOW in those rows.
struct EndCase {
  int gameType;
  GameResult result;
  std::string title;
  std::string message;
  bool chest;
  GameRewardType tier;
};

// The bookings and texts at the end of a match, kind by kind.
TEST(MatchEndTest, BooksTheResultAndNamesTheReward) {
  // Belongs to the friend win and the challenge loss only. The medium rewards against "Anyone" do
  // not carry it, so the tier alone does not decide whether the hint appears.
  const std::string hint = "\nTry Hard Computer for higher rewards!";
  const std::vector<EndCase> cases = {
      {2, GameResult::WON, "You Won!", "Won vs Anyone = High Reward!", true, GameRewardType::HIGH},
      {3, GameResult::WON, "You Won!", "Won vs Anyone = High Reward!", true, GameRewardType::HIGH},
      {2, GameResult::LOST, "Rhea Won", "Lost vs Anyone = Medium Reward", true, GameRewardType::MEDIUM},
      {2, GameResult::TIED, "Tie Game!", "Tied vs Anyone = Medium Reward", true, GameRewardType::MEDIUM},
      {2, GameResult::FORFEIT, "You Forfeit", "Stay until start of Final Round to earn rewards!", false,
       GameRewardType::LOW},
      {2, GameResult::OPPONENT_FORFEIT_EARLY, "Opponent Left Early", "Opponent left before first turn, no rewards.",
       false, GameRewardType::LOW},
      {4, GameResult::WON, "You Won!", "Won vs Friend = Medium Reward!" + hint, true, GameRewardType::MEDIUM},
      {4, GameResult::OPPONENT_FORFEIT_EARLY, "Opponent Left Early", "Friend left before final round, no rewards.",
       false, GameRewardType::LOW},
      {1, GameResult::WON, "You Won!", "Won vs Hard Computer = High Reward!", true, GameRewardType::HIGH},
      {6, GameResult::LOST, "Rhea Won", "Lost vs Challenge = Low Reward" + hint, true, GameRewardType::LOW},
      {7, GameResult::WON, "You Won!", "", false, GameRewardType::LOW},
  };
  for (const EndCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.gameType) + " " + c.title);
    // Each row needs a scene of its own, because sent events and open dialogs pile up within one
    // and the checks below count them.
    MetagameScene scene;
    scene.SetGameType(c.gameType);
    scene.user().thisMonthStats.score = 10;  // the start's penalty is booked in full
    // Must come before HandleGameOver: this call sends the one ladder update expected below, a
    // score of -1 and one abandon.
    scene.metagame->HandleGameStart();
    scene.metagame->HandleGameOver(c.result, "Rhea");
    scene.Frames();
    GameStatsDialog* stats = scene.StatsDialog();
    ASSERT_TRUE(stats);
    EXPECT_EQ(stats->titleText->text, c.title);
    EXPECT_EQ(stats->rewardMessage, c.message);
    EXPECT_EQ(stats->showRewardSelector, c.chest);
    EXPECT_EQ(stats->rewardType, c.tier);
    // The start's penalty only: the server books the outcome from the match's record.
    std::vector<json> ladder = scene.Sent("UpdateUserStats");
    // Public online and disguised matches count for the ladder; a friend, computer, campaign or
    // pass and play match must send no update at all.
    bool rewards = c.gameType == 2 || c.gameType == 3;
    ASSERT_EQ(ladder.size(), rewards ? 1u : 0u);
    if (rewards) {
      EXPECT_EQ(ladder[0], (json{{"score", -1}, {"wins", 0}, {"losses", 0}, {"abandons", 1}, {"ties", 0}}));
    }
    // Every booked match asks for the full loadout, forfeits included.
    EXPECT_EQ(scene.Sent("AddFlag").size(), 1u);

    // Leaving the stats dialog is what opens the selector, so both the selector and its dialog are
    // looked for only after this and some more frames.
    stats->HandleBackButton();
    scene.Frames();
    EXPECT_EQ(scene.Selector() != nullptr, c.chest);
    EXPECT_EQ(scene.DialogsTitled("Choose Reward!").size(), c.chest ? 1u : 0u);
  }
}

// A match on the server's ticket is booked from its record before anything else of its end, and
// its chest is claimed on the ticket; offline the record waits with the save for the merge.
TEST(MatchEndTest, AMatchIsBookedFromItsRecord) {
  {
    // The braces end this scene before the offline one is built, so the two do not overlap in the
    // static state that a MetagameScene sets.
    MetagameScene scene;
    scene.SetGameType(1);
    scene.metagame->matchTicket = "ticket-7";
    scene.metagame->HandleGameOver(GameResult::WON, "Rhea");
    scene.Frames();
    ASSERT_FALSE(scene.service.sent.empty());
    // Index 0 is the point of the check: the booking must be the first thing sent, not merely one
    // of the events.
    EXPECT_EQ(scene.service.sent[0].kind, "BookMatch");
    EXPECT_EQ(scene.service.sent[0].attributes,
              (json{{"ticketId", "ticket-7"}, {"gameType", 1}, {"result", "Won"},
                    {"record", scene.engine->replayLog.Record().ToJson()}}));
    EXPECT_FALSE(scene.service.sent[0].requestId.empty());
    EXPECT_TRUE(scene.StatsDialog());
    EXPECT_TRUE(OfflineMatches::Read(FileStore::Persistent()).matches.empty());
  }
  {
    MetagameScene scene;
    scene.SetGameType(1);
    scene.menu->isOffline = true;
    scene.metagame->HandleGameOver(GameResult::LOST, "Rhea");
    scene.Frames();
    EXPECT_TRUE(scene.Sent("BookMatch").empty());
    // Read back from the persistent store rather than from the scene, which shows that the record
    // was really saved.
    OfflineMatches kept = OfflineMatches::Read(FileStore::Persistent());
    ASSERT_EQ(kept.matches.size(), 1u);
    EXPECT_EQ(kept.matches[0].gameType, 1);
    EXPECT_EQ(kept.matches[0].result, "Lost");
    EXPECT_EQ(kept.matches[0].record, scene.engine->replayLog.Record().ToJson());
  }
}

TEST(MatchEndTest, AWinOverALeaverSaysForfeit) {
  MetagameScene scene;
  scene.SetGameType(2);
  // The result stays WON; the mark on the remote player alone adds "(Forfeit)" to the title. This
  // differs from OPPONENT_FORFEIT_EARLY, which has a title of its own and no reward.
  scene.engine->GetRemotePlayer()->leftGame = true;
  scene.metagame->HandleGameOver(GameResult::WON, "Rhea");
  scene.Frames();
  EXPECT_EQ(scene.StatsDialog()->titleText->text, "You Won! (Forfeit)");
}

// The first two fields set the case up, the last two say what must follow: whether the coins
// dialog shows and whether the reward is still due afterwards.
struct TutorialCase {
  bool pending;
  bool bookingSucceeds;
  bool dialog;
  bool stillPending;
};

// The tutorial's 50 coins show only once the server has booked them; a failed booking keeps them due.
TEST(MatchEndTest, ATutorialPaysItsFirstCompletionOnceBooked) {
  // A due reward that is booked shows the dialog and is cleared; a refused one shows nothing and
  // stays due. In the third row nothing is due, so no claim may be sent even though a successful
  // answer is waiting.
  for (const TutorialCase& c : std::vector<TutorialCase>{{true, true, true, false}, {true, false, false, true},
                                                           {false, true, false, false}}) {
    MetagameScene scene;
    scene.tutorials->SetCurrentTutorial(&scene.tutorial);
    scene.tutorials->hasPendingReward = c.pending;
    // The answer is queued before the game ends, so that it is ready when the claim goes out.
    if (c.bookingSucceeds)
      scene.service.answers.push_back(test::ScriptedBackendService::Ok({{"coins", 50}, {"coinsGranted", 50}}));
    else
      scene.service.answers.push_back(test::ScriptedBackendService::Error({{"error", "refused"}}));
    scene.metagame->HandleGameOver(GameResult::WON, "Tutor");
    scene.Frames();
    // A refusal raises an error dialog that has to be dismissed before the flow can go on to the
    // menu. With no such dialog the loop does nothing.
    for (Dialog* error : scene.DialogsTitled("Error")) error->HandleButton1();
    scene.Frames();
    EXPECT_EQ(scene.Sent("ClaimTutorialReward").size(), c.pending ? 1u : 0u);
    EXPECT_EQ(scene.DialogsTitled("You earned 50 coins!").size(), c.dialog ? 1u : 0u);
    EXPECT_EQ(scene.tutorials->hasPendingReward, c.stillPending);
    EXPECT_FALSE(scene.StatsDialog());  // a tutorial books nothing else
    EXPECT_TRUE(scene.Sent("UpdateUserStats").empty());
    if (c.dialog) {
      EXPECT_EQ(scene.user().coins(), 50);
      scene.DialogsTitled("You earned 50 coins!")[0]->HandleButton2();
    }
    scene.Frames();
    EXPECT_EQ(scene.returnedToMenu, 1);  // no quests dialog after a tutorial
  }
}

// The chest selector of a match: the deal, one booked pick, the reveal.
class ChestTest : public ::testing::Test {
 protected:
  // Starts at the closing of the stats dialog instead of playing the match to its end, so nothing
  // is booked beforehand. The tier passed here sets the dealt chests.
  GameRewardSelector* Open(GameRewardType tier) {
    scene.SetGameType(2);
    scene.metagame->HandleGameOverDialogClose("Won vs Anyone = High Reward!", 0, true, GameResult::WON, tier);
    scene.Frames();
    return scene.Selector();
  }
  // Uses at(0) so that a missing dialog throws and fails the test instead of reading past the end
  // of an empty list.
  Dialog* ChooseDialog() { return scene.DialogsTitled("Choose Reward!").at(0); }
  MetagameScene scene;
};

TEST(ChestDealTest, TwentyChestsAreDealtTheTiersShares) {
  // Values run from the most common to the rarest: 14, 4 and 2 of the 20 chests. For LOW that is
  // 14 x 10 + 4 x 15 + 2 x 25 = 250 coins, an average of 12.5 a chest; MEDIUM averages 25 and HIGH
  // 50.
  for (auto [tier, values, art] : std::vector<std::tuple<GameRewardType, std::array<int, 3>, std::string>>{
           {GameRewardType::LOW, {10, 15, 25}, "freeChest"},
           {GameRewardType::MEDIUM, {20, 30, 50}, "silverChest"},
           {GameRewardType::HIGH, {40, 60, 100}, "goldChest"}}) {
    MetagameScene fresh;
    fresh.SetGameType(2);
    fresh.metagame->HandleGameOverDialogClose("", 0, true, GameResult::WON, tier);
    fresh.Frames();
    GameRewardSelector* selector = fresh.Selector();
    ASSERT_EQ(selector->chests.size(), 20u);
    std::map<int, int> counts;
    for (auto& chest : selector->chests) {
      ++counts[chest->coins];
      EXPECT_EQ(chest->gameObject().GetComponent<Image>()->sprite, art);
    }
    // Counts by value and not by position, so the order in which the chests are laid out is free
    // to vary.
    EXPECT_EQ(counts, (std::map<int, int>{{values[0], 14}, {values[1], 4}, {values[2], 2}}));
    Dialog* dialog = fresh.DialogsTitled("Choose Reward!").at(0);
    EXPECT_FALSE(dialog->button1->gameObject().activeSelf());  // no way out before a pick
  }
}

TEST_F(ChestTest, ThePickShowsWhatTheServerBooked) {
  scene.metagame->matchTicket = "ticket-1";
  GameRewardSelector* selector = Open(GameRewardType::HIGH);
  GameRewardChest* picked = selector->chests[0].Get();
  // Counted before the pick, since the picked chest will show the booked 100 whatever it was
  // dealt. If it held 40, one of the other chests has to give up its 100 for the count to stay the
  // same.
  int dealtHundreds = 0;
  for (auto& chest : selector->chests) dealtHundreds += chest->coins == 100;
  scene.service.answers.push_back(test::ScriptedBackendService::Ok({{"coins", 100}, {"coinsGranted", 100}}));
  picked->HandleClickSelection();
  selector->chests[1]->HandleClickSelection();  // every chest stops taking taps at the first pick
  scene.Frames();
  std::vector<json> claims = scene.Sent("ClaimGameReward");
  ASSERT_EQ(claims.size(), 1u);
  EXPECT_EQ(claims[0], (json{{"ticketId", "ticket-1"}}));  // the server decides the tier
  EXPECT_EQ(picked->coins, 100);
  int hundreds = 0;
  for (auto& chest : selector->chests) {
    EXPECT_FALSE(chest->active);
    hundreds += chest->coins == 100;
  }
  EXPECT_EQ(hundreds, dealtHundreds);  // the shares stay as dealt
  EXPECT_EQ(ChooseDialog()->contentText->text, "You got 100 coins!");
  EXPECT_TRUE(ChooseDialog()->button1->gameObject().activeSelf());
  EXPECT_EQ(scene.user().coins(), 100);
  ChooseDialog()->HandleButton1();
  scene.Frames();
  // The new player's quests changed: the quests dialog comes before the menus.
  QuestsDialog* quests = QuestsDialog::Find();
  ASSERT_TRUE(quests);
  EXPECT_EQ(scene.returnedToMenu, 0);
  // The return to the menu hangs on this close and happens within the call: no frame runs before
  // the count is checked.
  quests->Close();
  EXPECT_EQ(scene.returnedToMenu, 1);
}

TEST_F(ChestTest, AFailedBookingKeepsTheRewardToPick) {
  GameRewardSelector* selector = Open(GameRewardType::LOW);
  scene.service.answers.push_back(test::ScriptedBackendService::Error({{"error", "refused"}}));
  selector->chests[3]->HandleClickSelection();
  scene.Frames();
  for (Dialog* error : scene.DialogsTitled("Error")) error->HandleButton1();
  scene.Frames();
  // rfind with position 0 finds the text only at the very start, so this says that no "You got"
  // message is shown.
  EXPECT_NE(ChooseDialog()->contentText->text.rfind("You got", 0), 0u);
  EXPECT_TRUE(ChooseDialog()->button1->gameObject().activeSelf());  // a way out, without the reward
  EXPECT_EQ(scene.user().coins(), 0);
  scene.service.answers.push_back(test::ScriptedBackendService::Ok({{"coins", 15}, {"coinsGranted", 15}}));
  // The same chest must take a tap again after the refusal. This sends a second claim, and the 15
  // coins shown come from its answer.
  selector->chests[3]->HandleClickSelection();
  scene.Frames();
  EXPECT_EQ(scene.Sent("ClaimGameReward").size(), 2u);
  EXPECT_EQ(ChooseDialog()->contentText->text, "You got 15 coins!");
}

TEST(ResultWordTest, NamesTheResultForTheCoinMetric) {
  // The flag turns a plain win into "WonByForfeit".
  EXPECT_EQ(GameRewardSelector::ResultWord(GameResult::WON, false), "Won");
  EXPECT_EQ(GameRewardSelector::ResultWord(GameResult::WON, true), "WonByForfeit");
  EXPECT_EQ(GameRewardSelector::ResultWord(GameResult::TIED, false), "Tied");
  EXPECT_EQ(GameRewardSelector::ResultWord(GameResult::OPPONENT_FORFEIT_EARLY, false), "ForfeitEarly");
}

}  // namespace
}  // namespace korvath::profiletest
