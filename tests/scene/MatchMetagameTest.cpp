#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/AutoSeats.h"
#include "app/MatchSummary.h"
#include "engine/GameStatsDialog.h"
#include "metagame/GameRewardChest.h"
#include "metagame/GameRewardSelector.h"
#include "metagame/MetagameManager.h"
#include "metagame/QuestsDialog.h"
#include "metagame/QuestsView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "presentation/Dialog.h"
#include "presentation/DialogManager.h"
#include "services/BackendClient.h"
#include "shell/MainMenuManager.h"
#include "tests/platform/TempFolder.h"
#include "platform/files/FileStore.h"
#include "tests/scene/LocalMatchFixture.h"
#include "tests/services/ScriptedBackendService.h"

namespace korvath::scenetest {
namespace {

using nlohmann::json;

// A whole match of the player against the hard computer, booked into the player's profile by the
// scene's own metagame: the statistics, the chest pick booked by the server, the quests and the
// way back to the menus.
class MatchMetagameTest : public LocalMatchFixture {
 protected:
  void SetUp() override { Prepare(20); }
  // The player's profile has finished that many games.
  void Prepare(int gamesPlayed) {
    FileStore::SetPersistentFolder(saves.path());
    QuestsView::lastSeenQuestsStateKey.clear();
    profile.loaded = true;
    profile.userID = "me";
    profile.displayName = "Me";
    profile.completedSoloGames = gamesPlayed;
    User::QuestData anyMode;
    anyMode.questID = "iComplete5AnyMode";
    profile.currentQuests = {anyMode};
    step = 1;
    Make(LocalMatchKind::VsComputer, 5, &profile);
    backend = host.runtime().CreateObject("Backend")->AddComponent<BackendClient>();
    backend->SetBackend(&service);
    match->context().metagameManager->matchTicket = "ticket-1";  // as the shell's road dealt it
    match->menu().roads.returnToMenu = [this] { ++returnedToMenu; };
    AutoSeats::AddComputerPlayers(engine(), {SeatKind::Random, SeatKind::Hard});
    match->menu().gameObject().AddComponent<AutoSeats>();  // the person's seat
    match->Start();
  }
  void TearDown() override {
    if (backend) backend->SetBackend(nullptr);
  }
  void Frames(int n = 3) {
    for (int i = 0; i < n; ++i) Step();
  }
  std::vector<json> Sent(const std::string& key) const {
    std::vector<json> found;
    for (const auto& sent : service.sent)
      if (sent.kind == key) found.push_back(sent.attributes);
    return found;
  }
  // The summary of the record played again as the server plays it (`korvath replay --json`).
  std::string ReplayedSummary(const std::string& record) {
    const std::string file = saves.path().string() + "/record.json";
    std::ofstream(file) << record;
    FILE* pipe = popen((std::string(KORVATH_BINARY) + " --data-dir " + KORVATH_SOURCE_DATA_DIR + " replay " + file +
                        " --json 2>&1").c_str(), "r");
    if (!pipe) return "";
    std::string summary;
    char chunk[512];
    while (size_t n = fread(chunk, 1, sizeof chunk, pipe)) summary.append(chunk, n);
    pclose(pipe);
    return summary;
  }
  static std::string ResultKey(GameResult result) { return std::string("\"result\":\"") + GameResultName(result) + "\""; }
  Dialog* Titled(const std::string& title) {
    for (Dialog* d : host.runtime().root().GetComponentsInChildren<Dialog>())
      if (d->titleText && d->titleText->text == title) return d;
    return nullptr;
  }
  void CloseErrors() {
    for (Dialog* d : host.runtime().root().GetComponentsInChildren<Dialog>())
      if (d->titleText && d->titleText->text == "Error") d->HandleButton1();
    Frames();
  }

  TempFolder saves;
  User profile;
  test::ScriptedBackendService service;
  BackendClient* backend = nullptr;
  int returnedToMenu = 0;
};

TEST_F(MatchMetagameTest, AWholeMatchEndsInABookedChestAndTheQuestsBeforeTheMenus) {
  EXPECT_EQ(match->menu().user.userID, "me");  // the match plays on the shell's profile
  for (int frame = 0; frame < 20000 && !match->statsDialog(); ++frame) Step();
  GameStatsDialog* stats = match->statsDialog();
  ASSERT_TRUE(stats);
  const GameResult result = stats->result;
  ASSERT_TRUE(result == GameResult::WON || result == GameResult::LOST || result == GameResult::TIED);
  const std::string word = GameRewardSelector::ResultWord(result, false);
  EXPECT_EQ(stats->rewardMessage, result == GameResult::WON ? "Won vs Hard Computer = High Reward!"
                                                            : word + " vs Hard Computer = Medium Reward");
  EXPECT_TRUE(stats->showRewardSelector);
  // The record went to the server on the match's ticket before anything else of the end.
  ASSERT_FALSE(service.sent.empty());
  EXPECT_EQ(service.sent[0].kind, "BookMatch");
  EXPECT_EQ(service.sent[0].attributes,
            (json{{"ticketId", "ticket-1"}, {"gameType", 1}, {"result", word}, {"record", engine().replayLog.Record().ToJson()}}));
  // That record, played again as the server plays it, ends with the same result for the player's seat.
  const std::string summary = ReplayedSummary(service.sent[0].attributes["record"].get<std::string>());
  EXPECT_NE(summary.find(ResultKey(result)), std::string::npos) << summary;
  // The finished match advanced the quest and saved it before the statistics showed.
  EXPECT_EQ(match->menu().user.currentQuests.at(0).progress, 1);
  ASSERT_EQ(Sent("SetCurrentQuests").size(), 1u);
  EXPECT_EQ(returnedToMenu, 0);

  stats->HandleBackButton();
  Frames();
  Dialog* choose = Titled("Choose Reward!");
  ASSERT_TRUE(choose);
  GameRewardSelector* selector = choose->gameObject().GetComponentInChildren<GameRewardSelector>();
  ASSERT_TRUE(selector);
  EXPECT_FALSE(choose->button1->gameObject().activeSelf());

  // A refused booking shows nothing and leaves the chests to pick, or the dialog to leave.
  service.answers.push_back(test::ScriptedBackendService::Error({{"error", "refused"}}));
  selector->chests[4]->HandleClickSelection();
  Frames();
  CloseErrors();
  EXPECT_TRUE(choose->button1->gameObject().activeSelf());
  EXPECT_NE(choose->contentText->text.rfind("You got", 0), 0u);
  EXPECT_EQ(match->menu().user.coins(), 0);
  EXPECT_TRUE(selector->chests[4]->active);

  service.answers.push_back(test::ScriptedBackendService::Ok({{"coins", 60}, {"coinsGranted", 60}}));
  selector->chests[4]->HandleClickSelection();
  Frames();
  std::vector<json> claims = Sent("ClaimGameReward");
  ASSERT_EQ(claims.size(), 2u);
  EXPECT_EQ(claims[1], (json{{"ticketId", "ticket-1"}}));
  EXPECT_EQ(choose->contentText->text, "You got 60 coins!");
  EXPECT_EQ(match->menu().user.coins(), 60);
  ASSERT_TRUE(choose->button1->gameObject().activeSelf());

  // The slots were refilled: the quests dialog comes before the menus.
  choose->HandleButton1();
  Frames();
  QuestsDialog* quests = QuestsDialog::Find();
  ASSERT_TRUE(quests);
  EXPECT_TRUE(quests->gameObject().activeInHierarchy());
  EXPECT_EQ(match->menu().user.currentQuests.size(), 3u);
  EXPECT_EQ(returnedToMenu, 0);
  quests->Close();
  Frames();
  EXPECT_EQ(returnedToMenu, 1);
}

// Opening the rules sheet in the match counts for the quest that asks for it, and saves.
TEST_F(MatchMetagameTest, TheRulesSheetCountsForItsQuest) {
  User::QuestData rules;
  rules.questID = "iViewRules";
  match->menu().user.currentQuests.push_back(rules);
  DialogManager::instance->ToggleReferenceSheet();
  Frames(1);
  EXPECT_EQ(match->menu().user.currentQuests.at(1).progress, 1);
  EXPECT_EQ(match->menu().user.currentQuests.at(0).progress, 0);  // another kind of quest
  ASSERT_EQ(Sent("SetCurrentQuests").size(), 1u);
}

// A brand-new player's first match deals the fixed first draft; its record says so, and the replay
// deals it again, so the server sees the match the player played.
class FirstMatchMetagameTest : public MatchMetagameTest {
 protected:
  void SetUp() override { Prepare(0); }
};

TEST_F(FirstMatchMetagameTest, TheFixedFirstDraftIsReplayedFromTheRecord) {
  for (int frame = 0; frame < 20000 && !match->statsDialog(); ++frame) Step();
  ASSERT_TRUE(match->statsDialog());
  ASSERT_FALSE(service.sent.empty());
  ASSERT_EQ(service.sent[0].kind, "BookMatch");
  const std::string record = service.sent[0].attributes["record"].get<std::string>();
  EXPECT_NE(record.find("\"firstDraft\":true"), std::string::npos);
  const std::string summary = ReplayedSummary(record);
  EXPECT_NE(summary.find(ResultKey(match->statsDialog()->result)), std::string::npos) << summary;
}

}  // namespace
}  // namespace korvath::scenetest
