/*
 * Drives the backend client against a scripted service that stands in for the network. A test
 * queues answers, calls an operation with a recording callback and runs a frame to deliver the
 * answers, then checks the requests sent, the user's data, the dialogs and the log lines. Where a
 * dialog opens, the callback stays silent until a button is pressed, so tests press it before they
 * read the results. The last test needs none of this, since it calls a static function with plain
 * timestamps.
 */
#include <gtest/gtest.h>

#include "opponents/RoomMatchmaker.h"
#include "services/BackendClient.h"
#include "services/MetricsManager.h"
#include "services/UserStatsManager.h"
#include "tests/presentation/PresentationScene.h"
#include "tests/services/ScriptedBackendService.h"

namespace korvath::test {
namespace {

using nlohmann::json;
using Scripted = ScriptedBackendService;

// The menu scene with the backend client on a scripted service.
class BackendClientScriptedTest : public ::testing::Test {
 protected:
  // The metrics component is there because many tests count the "LogUserMetric" lines. The
  // scripted service is attached before any operation runs, so no request can go elsewhere.
  void SetUp() override {
    SceneObject* managers = scene.rt.CreateObject("Backend");
    managers->AddComponent<MetricsManager>();
    gs = managers->AddComponent<BackendClient>();
    gs->SetBackend(&service);
    stats = managers->AddComponent<UserStatsManager>();
  }
  // Members are destroyed in reverse order, so the service goes before the scene that holds the
  // client. Detaching here keeps the client from holding a pointer to a dead service.
  void TearDown() override { gs->SetBackend(nullptr); }

  // Delivers the answers, as the next frame does.
  void Answer() { scene.host.RunFrame(); }
  User& user() { return scene.menu->user; }
  std::vector<Dialog*> Dialogs() { return scene.rt.root().GetComponentsInChildren<Dialog>(); }
  // Returns the first live dialog with exactly this title, or null. Destroyed ones are skipped, so
  // that a dialog closed a moment ago isn't mistaken for a new one with the same title; dialogs
  // without a title text are passed over too.
  Dialog* DialogTitled(const std::string& title) {
    for (Dialog* dialog : Dialogs())
      if (!dialog->gameObject().destroyed() && dialog->titleText && dialog->titleText->text == title) return dialog;
    return nullptr;
  }
  // Finds the text anywhere in a line, not just at its beginning. Each match adds a bool as 1, and
  // a line that holds the text twice still counts once.
  int Lines(const std::string& start) {
    int count = 0;
    for (const auto& line : scene.logLines) count += line.find(start) != std::string::npos;
    return count;
  }
  // A callback that records its flag.
  BackendClient::Callback Record() {
    return [this](bool success) { results.push_back(success); };
  }

  // Declared ahead of the service, so it outlives it; TearDown depends on knowing that order.
  presentationtest::PresentationScene scene;
  Scripted service;
  BackendClient* gs = nullptr;
  UserStatsManager* stats = nullptr;
  // One entry for each callback call. Comparing the whole vector checks both the value and that
  // the callback ran exactly as often as expected.
  std::vector<bool> results;
};

TEST_F(BackendClientScriptedTest, AServerErrorShowsItsTextCutBeforeTheCodeAndOkayReportsFalse) {
  // The dialog takes its text from "error", else from "message", else it shows the whole JSON. In
  // the first case the text is cut at "(code 3)" but the space before it stays, which gives "Not
  // enough coins ." with a gap before the full stop.
  struct Case {
    json errors;
    const char* content;
  } cases[] = {
      {{{"error", "Not enough coins (code 3)"}},
       "Error buying card packs... Not enough coins .\nIf error persists, please quit and restart Korvath."},
      {{{"message", "Busy"}}, "Error buying card packs... Busy.\nIf error persists, please quit and restart Korvath."},
      {{{"other", 1}}, "Error buying card packs... {\"other\":1}.\nIf error persists, please quit and restart Korvath."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.content);
    results.clear();
    service.answers.push_back(Scripted::Error(c.errors));
    gs->BuyCardPack(100, 1, Record());
    Answer();
    Dialog* dialog = DialogTitled("Error");
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->contentText->text, c.content);
    EXPECT_TRUE(results.empty());  // nothing until the player has read it
    // The Okay button is what releases the callback, so the false result may appear only from here
    // on.
    dialog->HandleButton1();
    EXPECT_EQ(results, std::vector<bool>{false});
  }
  // The log keeps the raw JSON, hence the brace right after the dots, while the dialog shows the
  // shortened text. Three cases give three lines of each kind.
  EXPECT_EQ(Lines("<color=red>Server error: Error buying card packs...{"), 3);
  EXPECT_EQ(Lines("LogUserMetric CommunicationsError Error buying card packs..."), 3);
}

TEST_F(BackendClientScriptedTest, ATimeoutOffersRetryAndGoOffline) {
  user().SetCoinsWithoutSavingLocally(300);
  // One answer for each of three sends: a plain time-out, an error whose "message" mentions a
  // timeout although its "error" is just "x", and a success. The balance of 200 is the 300 set
  // above less the price of 100.
  service.answers = {Scripted::Timeout(), Scripted::Error({{"error", "x"}, {"message", "read timeout here"}}),
                     Scripted::Ok({{"coins", 200}, {"cardPacks", 1}})};
  gs->BuyCardPack(100, 1, Record());
  Answer();
  Dialog* dialog = DialogTitled("Network Error");
  ASSERT_TRUE(dialog);
  EXPECT_EQ(dialog->contentText->text,
            "There was a problem saving to the server. You can try again or keep playing offline (your progress will "
            "be saved locally).");
  // Pressing Retry closes this dialog and sends at once; the following Answer delivers the next
  // queued answer.
  dialog->HandleButton1();  // Retry: the same request again
  Answer();
  ASSERT_TRUE(DialogTitled("Network Error"));  // "timeout" inside a longer text is a time-out too
  DialogTitled("Network Error")->HandleButton1();
  Answer();
  ASSERT_EQ(service.sent.size(), 3u);
  // Each Retry is the same purchase under the same request id, so the server charges it once.
  const std::string first = service.sent[0].requestId;
  EXPECT_EQ(first.size(), 32u);
  for (const auto& sent : service.sent) {
    EXPECT_EQ(sent.attributes, json({{"coins", 100}, {"cardPacks", 1}}));
    EXPECT_EQ(sent.requestId, first);
  }
  // Three sends but a single callback: the two time-outs stay between the client and the player,
  // and only the final outcome is reported.
  EXPECT_EQ(results, std::vector<bool>{true});
  EXPECT_EQ(user().coins(), 200);
  EXPECT_EQ(user().cardPacks, 1);
  // The spending is logged once, on the success, and not once per attempt.
  EXPECT_EQ(Lines("LogUserMetric SpendCoins BuyCardPack 100"), 1);

  // A new purchase is a new request.
  service.sent.clear();
  // Clearing the sent list first makes index 0 the new purchase. It also passes a null callback,
  // which the operation has to accept.
  service.answers = {Scripted::Ok({{"coins", 100}, {"cardPacks", 2}})};
  gs->BuyCardPack(100, 1, nullptr);
  Answer();
  ASSERT_EQ(service.sent.size(), 1u);
  EXPECT_NE(service.sent[0].requestId, first);

  // Go Offline: the app switches offline and the operation takes its offline road.
  struct Case {
    std::function<void(BackendClient::Callback)> call;
  } cases[] = {{[this](auto done) { gs->BuyCardPack(100, 1, done); }},
               {[this](auto done) { gs->UpdateUserStats(1, 1, 0, -1, 0, done); }}};
  for (const Case& c : cases) {
    // The previous case left the menu offline through the button, and an offline operation would
    // send nothing and open no dialog. It has to be switched back before each call.
    scene.menu->isOffline = false;
    results.clear();
    // The list of sent requests isn't cleared between the cases, so the check works with the
    // growth: one request that timed out and no second one.
    size_t before = service.sent.size();
    service.answers.push_back(Scripted::Timeout());
    c.call(Record());
    Answer();
    ASSERT_TRUE(DialogTitled("Network Error"));
    DialogTitled("Network Error")->HandleButton2();
    EXPECT_TRUE(scene.menu->isOffline);
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_EQ(service.sent.size(), before + 1);  // nothing more was sent
  }
}

TEST_F(BackendClientScriptedTest, TheAccountDownloadChecksTheVersionAndTheProhibitedNotice) {
  // Builds a complete account answer. Keys in extra are laid over the defaults at the top level,
  // so a case can add a key or replace a whole value. The coin balance travels apart from the
  // data, in the second argument as "currency1".
  auto account = [](json extra) {
    // The second rival record has no id on purpose: it must be skipped without spoiling the record
    // before it or the rest of the download.
    json data = {{"science", 5},   {"cardPacks", 2}, {"packsSinceEpic", 3}, {"unlockedCards", {"moat"}},
                 {"flags", {"F"}}, {"unlockedRivals", {{{"rivalID", "ziana"}, {"xp", 4}}, {{"xp", 9}}}},
                 {"currentQuests", json::array()}, {"completedIntroQuests", json::array()},
                 {"tutorialsCompleted", {"basics"}}, {"created", 10}, {"lastQuestTime", 11},
                 {"lastQuestDismissTime", 12}, {"lastMonthlyStatsRewardTime", 13}, {"completedMPGames", 4},
                 {"completedSoloGames", 5}, {"customEmotes", json::array()}, {"now", 1798300000}, {"aiTime", 35},
                 {"vendors", {"Google"}}, {"score", 7}};
    data.update(extra);
    return Scripted::Ok(data, {{"displayName", "Alice"}, {"currency1", 5000000000LL}});
  };
  // Version 7 passes and version 8 asks for an update, yet the account is loaded in both cases. A
  // "prohibited" list stops the loading: its first item is the dialog's title, the second its
  // text, and an optional third one the reason written to the metric.
  struct Case {
    const char* name;
    json extra;
    bool updateDialog, prohibitedDialog, prohibitedMetric, loaded;
  } cases[] = {
      {"version 7", {{"MinimumAPIVersion", 7}}, false, false, false, true},
      {"version 8", {{"MinimumAPIVersion", 8}}, true, false, false, true},
      {"prohibited, two items", {{"prohibited", {"Banned", "Your account is closed."}}}, false, true, false, false},
      {"prohibited, three items", {{"prohibited", {"Banned", "Your account is closed.", "Cheating"}}}, false, true, true,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Dialogs left by the previous case would satisfy or upset the title lookups below. They are
    // closed first, and the frame lets the closing take effect before anything new is asked.
    for (Dialog* dialog : Dialogs()) dialog->ManualClose();
    scene.host.RunFrame();
    scene.logLines.clear();
    results.clear();
    // A fresh user makes sure that a true loaded flag comes from this answer and not from the case
    // before.
    user() = User();
    service.answers.push_back(account(c.extra));
    gs->RefreshAccountDetails(Record());
    Answer();
    Dialog* update = DialogTitled("Game Update Required");
    EXPECT_EQ(update != nullptr, c.updateDialog);
    if (update) {
      EXPECT_EQ(update->contentText->text,
                "This version of the game is no longer compatible with recent changes.  Please update Korvath to "
                "continue playing online.");
      EXPECT_EQ(Lines("LogUserMetric APIVersionTooLow"), 1);
    }
    Dialog* banned = DialogTitled("Banned");
    EXPECT_EQ(banned != nullptr, c.prohibitedDialog);
    if (banned) {
      EXPECT_EQ(banned->contentText->text, "Your account is closed.");
    }
    // Checked in every case, so the metric must also be absent when the list has two items or
    // there is no list at all.
    EXPECT_EQ(Lines("LogUserMetric Prohibited Cheating 1"), c.prohibitedMetric ? 1 : 0);
    EXPECT_EQ(user().loaded, c.loaded);
    EXPECT_EQ(results, std::vector<bool>{c.loaded});
    if (c.loaded) {
      // The answer carries 5000000000, which doesn't fit in 32 bits. It is held at the largest
      // int, where a plain conversion would give some other number.
      EXPECT_EQ(user().coins(), 2147483647);  // a 64-bit balance held to the int range
      EXPECT_EQ(user().displayName, "Alice");
      EXPECT_EQ(user().unlockedRivals.size(), 1u);  // the record without an id is skipped
      ASSERT_TRUE(user().FindRivalData("ziana"));
      EXPECT_EQ(user().FindRivalData("ziana")->xp, 4);
      EXPECT_EQ(user().thisMonthStats.score, 7);
      EXPECT_FALSE(user().admin);
      EXPECT_EQ(RoomMatchmaker::secondsBeforeFake, 35);  // the server's wait before a computer opponent
      // The wait is static and outlives the scene. Putting it at 20 means the next case has to
      // bring the 35 itself, and later tests don't inherit it.
      RoomMatchmaker::secondsBeforeFake = 20;
    }
  }
  // "Google" was already known each time: no vendor was added.
  for (const auto& sent : service.sent) EXPECT_NE(sent.kind, "AddVendor");
}

TEST_F(BackendClientScriptedTest, EveryRequestCallsBackAndEveryFailureWritesOneServerErrorLine) {
  // Offline: each operation reports through its callback without sending.
  scene.menu->isOffline = true;
  gs->AddCoins(5, "Game", "", Record());
  gs->BuyCardPack(100, 1, Record());
  gs->OfflineMergeCurrencies(1, 0, Record());
  gs->GetUserStats("current", Record());
  gs->UpdateUserStats(-1, 0, 0, 1, 0, Record());
  gs->VersionCheck(Record());
  gs->SaveGameMetrics("{}", Record());
  // This callback has two flags. They are joined with "or", so a false entry proves that neither
  // was set.
  gs->AuthenticatePlayer("a", "b", [this](bool success, bool refused) { results.push_back(success || refused); });
  gs->AddScience(5, "", "", Record());
  gs->AddCustomEmote("hi", 10, Record());
  // No frame has run since the calls, so offline operations have to report before they return. Ten
  // calls give ten entries.
  EXPECT_EQ(results, std::vector<bool>(10, false));
  EXPECT_TRUE(service.sent.empty());

  // Online failures: silent ones and the dropped flag report false and write one line each.
  scene.menu->isOffline = false;
  results.clear();
  scene.logLines.clear();
  // The answers are used in the order of the four calls below. The third is a successful reply
  // whose result is "failed": it reports false but is no server error, which is why four failures
  // go with three error lines.
  service.answers = {Scripted::Error({{"error", "a"}}), Scripted::Error({{"error", "b"}}),
                     Scripted::Ok({{"result", "failed"}}), Scripted::Error({{"error", "d"}})};
  gs->AddFlag("Seen", Record());
  gs->GetUserStats("current", Record());
  gs->GetUserStats("best", Record());
  gs->SetRivalData("ziana", User::RivalData{}, 0, Record(), false, true);
  Answer();
  EXPECT_EQ(results, std::vector<bool>(4, false));
  EXPECT_EQ(Lines("<color=red>Server error: "), 3);
  // None of these operations may interrupt the player, so the failures stay in the log and in the
  // callbacks.
  EXPECT_TRUE(Dialogs().empty() || !DialogTitled("Error"));
}

TEST_F(BackendClientScriptedTest, RemoveFlagRetriesWithItsOwnErrorSwitch) {
  // With the switch on, a time-out offers Retry; with it off, the failure goes straight to the
  // callback without a dialog. The answers are assigned anew in each round, so nothing left in the
  // queue carries over.
  for (bool switched : {true, false}) {
    service.answers = {Scripted::Timeout(), Scripted::Timeout()};
    results.clear();
    if (switched) {
      gs->RemoveFlag("Seen", Record(), true);
      Answer();
      ASSERT_TRUE(DialogTitled("Network Error"));
      DialogTitled("Network Error")->HandleButton1();
      Answer();
      // The second failure is offered again.
      ASSERT_TRUE(DialogTitled("Network Error"));
      // Both scripted time-outs are used up by now, so this third request runs without a queued
      // answer and is expected to succeed. The callback has stayed silent through both failures.
      DialogTitled("Network Error")->HandleButton1();
      Answer();
      EXPECT_EQ(results, std::vector<bool>{true});
    } else {
      gs->RemoveFlag("Seen", Record(), false);
      Answer();
      EXPECT_FALSE(DialogTitled("Network Error"));
      EXPECT_EQ(results, std::vector<bool>{false});
    }
  }
}

TEST_F(BackendClientScriptedTest, GetUserStatsTakesTheNumbersOnlyOnSuccess) {
  // The second answer has a score of 50 but not the result "success", so it must not replace the 9
  // from the first. The third succeeds for a month type the client has no place for: the callback
  // says true, yet its 4 shows up in none of the three records.
  service.answers = {Scripted::Ok({{"result", "success"}, {"score", 9}, {"wins", 3}}),
                     Scripted::Ok({{"result", "nope"}, {"score", 50}}),
                     Scripted::Ok({{"result", "success"}, {"score", 4}})};
  gs->GetUserStats("previous", Record());
  gs->GetUserStats("previous", Record());
  gs->GetUserStats("other", Record());
  // One frame is enough for all three answers, since the requests were sent without waiting for
  // each other.
  Answer();
  EXPECT_EQ(results, (std::vector<bool>{true, false, true}));
  EXPECT_EQ(user().previousMonthStats.score, 9);
  EXPECT_EQ(user().previousMonthStats.wins, 3);
  EXPECT_EQ(user().previousMonthStats.position, 0);  // absent counts as 0
  EXPECT_EQ(user().thisMonthStats.score, 0);
  EXPECT_EQ(user().bestMonthStats.score, 0);
}

// The monthly claim asks for nothing but the claim; the rank's coins come back with it.
TEST_F(BackendClientScriptedTest, TheMonthlyClaimTakesTheCoinsTheServerBooked) {
  std::vector<std::pair<bool, int>> claims;
  auto record = [&](bool success, int granted) { claims.emplace_back(success, granted); };
  scene.menu->isOffline = true;
  // Offline, the claim is refused at once with false and 0 coins, and nothing is sent.
  gs->ClaimMonthlyStatsReward(0, record);
  EXPECT_TRUE(service.sent.empty());
  scene.menu->isOffline = false;
  // "coins" is the new balance and "coinsGranted" the part that came from this claim. They are
  // equal here because the user began with none; the metric below must carry the granted amount.
  service.answers = {Scripted::Ok({{"lastMonthlyStatsRewardTime", 1000}, {"science", 7}, {"coins", 450}, {"coinsGranted", 450}}),
                     Scripted::Error({{"error", "Already claimed this month (code 4)"}})};
  gs->ClaimMonthlyStatsReward(0, record);
  Answer();
  ASSERT_EQ(service.sent.size(), 1u);
  EXPECT_EQ(service.sent[0].attributes, json({{"science", 0}}));
  EXPECT_EQ(user().coins(), 450);
  EXPECT_EQ(user().science, 7);
  EXPECT_EQ(user().lastMonthlyStatsRewardTime, 1000);
  EXPECT_EQ(Lines("LogUserMetric AddCoins MonthlyRank 450"), 1);
  // The server refuses the second claim. As with other errors the callback waits for the Okay
  // button, then reports false with 0 coins, and the balance stays at 450.
  gs->ClaimMonthlyStatsReward(0, record);
  Answer();
  ASSERT_TRUE(DialogTitled("Error"));
  DialogTitled("Error")->HandleButton1();
  EXPECT_EQ(claims, (std::vector<std::pair<bool, int>>{{false, 0}, {true, 450}, {false, 0}}));
  EXPECT_EQ(user().coins(), 450);
}

TEST_F(BackendClientScriptedTest, TheLadderBooksEachResultWithTheStartPenaltyHeldAtZero) {
  // The numbers sent are changes, not totals. The start of a game books a loss of 1 point and one
  // abandon in advance, and the end takes the abandon back: a win sends 2 for a net gain of 1, a
  // tie 1 for a net of 0, a loss 0 for a net of -1. A player's own forfeit sends nothing, so the
  // advance booking stands. At a score of 0 the start sends 0, since the score may not fall below
  // zero.
  struct Case {
    const char* name;
    int scoreBefore;
    std::optional<GameResult> result;  // none: the start of a game
    std::optional<json> sent;          // none: nothing is booked
  } cases[] = {
      {"start at 0", 0, std::nullopt, json{{"score", 0}, {"wins", 0}, {"losses", 0}, {"abandons", 1}, {"ties", 0}}},
      {"start at 5", 5, std::nullopt, json{{"score", -1}, {"wins", 0}, {"losses", 0}, {"abandons", 1}, {"ties", 0}}},
      {"won", 4, GameResult::WON, json{{"score", 2}, {"wins", 1}, {"losses", 0}, {"abandons", -1}, {"ties", 0}}},
      {"lost", 4, GameResult::LOST, json{{"score", 0}, {"wins", 0}, {"losses", 1}, {"abandons", -1}, {"ties", 0}}},
      {"tied", 4, GameResult::TIED, json{{"score", 1}, {"wins", 0}, {"losses", 0}, {"abandons", -1}, {"ties", 1}}},
      {"opponent left", 4, GameResult::OPPONENT_FORFEIT_EARLY,
       json{{"score", 1}, {"wins", 0}, {"losses", 0}, {"abandons", -1}, {"ties", 0}}},
      {"own forfeit", 4, GameResult::FORFEIT, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    service.sent.clear();
    // Has to be set before the booking is made, because the start penalty depends on the score the
    // user has at that moment.
    user().thisMonthStats.score = c.scoreBefore;
    auto booking = c.result ? UserStatsManager::EndBooking(*c.result) : UserStatsManager::StartBooking();
    if (booking) stats->UpdateUserStats(*booking);
    // Two frames are needed: the first delivers the answer to the booking, which makes the client
    // ask for the month again, and the second answers that request so that it can't run into the
    // next case.
    Answer();
    Answer();
    if (!c.sent) {
      EXPECT_TRUE(service.sent.empty());
      continue;
    }
    ASSERT_EQ(service.sent.size(), 2u);
    EXPECT_EQ(service.sent[0].kind, "UpdateUserStats");
    EXPECT_EQ(service.sent[0].attributes, *c.sent);
    // Then this month is read back.
    EXPECT_EQ(service.sent[1].kind, "GetUserStats");
    EXPECT_EQ(service.sent[1].attributes, json({{"monthType", "current"}}));
  }
}

TEST_F(BackendClientScriptedTest, OpeningAPackTakesTheServersDrawAndLogsItInOrder) {
  // The top level holds the user's state after the opening, and "pack" what this one pack gave.
  // "oldcard" is unlocked but not in the pack, so it must not appear among the logged cards.
  service.answers.push_back(Scripted::Ok(
      {{"cardPacks", 0}, {"packsSinceEpic", 1}, {"science", 40}, {"unlockedCards", {"moat", "dragoons", "oldcard"}},
       {"unlockedRivals", {{{"rivalID", "ziana"}, {"xp", 8}}}},
       {"pack", {{"cardIDs", {"moat", "dragoons"}}, {"recycledCardIDs", {"oldrare"}}, {"recycledScience", {25}},
                 {"rivalDatas", {{{"rivalID", "ziana"}, {"addedXP", 2}, {"excessXP", 1}, {"scienceGain", 25}}}}}}}));
  // A local draw with a card the server didn't pick. It must show up neither in the request nor in
  // the opened pack.
  User::CardPackData drawnHere;
  drawnHere.cardIDs = {"archers"};
  User::CardPackData opened;
  gs->OpenCardPack(drawnHere, [&](bool success, const User::CardPackData& pack) {
    results.push_back(success);
    opened = pack;
  });
  // Only the intent goes out: the server draws.
  ASSERT_EQ(service.sent.size(), 1u);
  EXPECT_EQ(service.sent[0].attributes, json::object());
  Answer();
  EXPECT_EQ(results, std::vector<bool>{true});
  EXPECT_EQ(opened.cardIDs, (std::vector<std::string>{"moat", "dragoons"}));
  EXPECT_EQ(opened.recycledCardIDs, std::vector<std::string>{"oldrare"});
  ASSERT_EQ(opened.rivalDatas.size(), 1u);
  EXPECT_EQ(opened.rivalDatas[0].addedXP, 2);
  EXPECT_EQ(opened.rivalDatas[0].excessXP, 1);
  // The pack entry for the rival has no total, so the 8 has to come from the user's unlocked
  // rivals. In the same way the pack's science is the new total of 40 and not the 25 gained.
  EXPECT_EQ(opened.rivalDatas[0].xp, 8);
  EXPECT_EQ(opened.science, 40);
  EXPECT_EQ(user().science, 40);
  ASSERT_TRUE(user().FindRivalData("ziana"));
  EXPECT_EQ(user().FindRivalData("ziana")->xp, 8);
  std::vector<std::string> metrics;
  // Only metric lines are kept, in the order they were written. The opening comes first, then each
  // card, the science for recycled cards, the rivals, and at the end the science for the rival's
  // excess.
  for (const auto& line : scene.logLines)
    if (line.rfind("LogUserMetric ", 0) == 0) metrics.push_back(line);
  EXPECT_EQ(metrics, (std::vector<std::string>{"LogUserMetric OpenCardPack  1", "LogUserMetric GetCardFromPack moat 3",
                                               "LogUserMetric GetCardFromPack dragoons 3", "LogUserMetric AddScience Pack 25",
                                               "LogUserMetric GetRivalCardFromPack ziana 1",
                                               "LogUserMetric GetRivalCardFromPack ziana 1",
                                               "LogUserMetric AddScience Pack 25"}));
}

TEST(UserStatsManagerTest, ThePreviousMonthIsClaimableOncePerCalendarMonth) {
  constexpr int64_t kJan2027 = 1798761600, kMar2027 = 1803859200, kApr2027 = 1806537600, kMar2028 = 1835395200;
  // The rule compares calendar months, not the time gone by. One day after a claim in March (86400
  // seconds) the reward is still refused, while a claim in April is accepted.
  struct Case {
    int64_t lastClaim, now;
    bool claimable;
  } cases[] = {
      {0, kJan2027, true},  // never claimed: January 1970 is another month than January 2027
      {kMar2027, kMar2027 + 86400, false},
      {kMar2027, kApr2027, true},
      {kMar2027, kMar2028, true},  // the same month of another year
  };
  for (const Case& c : cases)
    EXPECT_EQ(UserStatsManager::CanClaimPreviousReward(c.lastClaim, c.now), c.claimable) << c.lastClaim << " " << c.now;
}

}  // namespace
}  // namespace korvath::test
