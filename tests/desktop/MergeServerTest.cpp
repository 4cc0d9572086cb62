// The offline merge as a player meets it: the window offscreen, offline on its save or online on
// a korvath-server of the test's own (SQLite and PostgreSQL), matches played through the window.
#include "ServerWindowTest.h"
#include "metagame/OfflineMatches.h"
#include "shell/SettingsUI.h"

namespace korvath {
namespace {

using nlohmann::json;

class MergeServerTest : public test::ServerWindowTest {};

INSTANTIATE_TEST_SUITE_P(Stores, MergeServerTest, ::testing::Values("sqlite", "postgresql"));

// The server pays an offline match's chest at its own draw of the tier's table, at least the
// table's least.
constexpr int kLeastChest = 10;

// A player who starts offline and registers after two matches keeps their chests and games.
TEST_P(MergeServerTest, TwoOfflineMatchesThenRegisteringKeepTheirCoinsAndGames) {
  OpenOffline();
  ASSERT_GT(PlayMatchForAChest(), 0);
  ASSERT_GT(PlayMatchForAChest(), 0);
  ASSERT_EQ(menu().user.completedSoloGames, 2);
  Close();
  OpenOnline();
  Enter("Register", "ada");
  json account = Account("ada");
  EXPECT_GE(account["currency1"], 2 * kLeastChest);
  EXPECT_EQ(menu().user.coins(), account["currency1"]);
  EXPECT_EQ(menu().user.completedSoloGames, 2);
  EXPECT_EQ(account["scriptData"]["completedSoloGames"], 2);
  EXPECT_EQ(OfflineMatches::Read(FileStore::Persistent()).matches.size(), 0u);  // both booked
  EXPECT_FALSE(Save().hasLocalSave);
}

// Online, then a chest won offline, then online again: the chest is kept, and the starter rivals
// that both the account and the offline visit hold are not sent (nor refused).
TEST_P(MergeServerTest, AChestWonOfflineBetweenTwoLoginsIsKept) {
  OpenOnline();
  Enter("Register", "grace");
  DismissPopUps();
  for (const char* starter : {"ziana", "nairi", "kubra"}) EXPECT_EQ(menu().user.GetRivalXP(starter), 2) << starter;
  const int before = menu().user.coins();
  EXPECT_EQ(Save().serverSaveCount, Account("grace")["scriptData"]["serverSaveCount"]);
  Close();
  OpenOffline();
  ASSERT_GT(PlayMatchForAChest(), 0);
  Close();
  Reopen();  // with the session kept from the first login
  WaitUntilSettled();
  const int after = Account("grace")["currency1"];
  EXPECT_GE(after, before + kLeastChest);
  EXPECT_EQ(menu().user.coins(), after);
  for (const char* starter : {"ziana", "nairi", "kubra"}) EXPECT_EQ(menu().user.GetRivalXP(starter), 2) << starter;
  const LocalUserData save = Save();
  EXPECT_EQ(save.coins, after);
  EXPECT_FALSE(save.hasLocalSave);
}

// What the server refuses is said once, the merge goes on to its end, and the save goes on
// following the account for the rest of the session.
TEST_P(MergeServerTest, ARefusedMergeStepIsShownOnceAndTheSaveGoesOn) {
  OpenOnline();
  Enter("Register", "alan");
  DismissPopUps();
  Close();
  LocalUserData offline = Save();
  ASSERT_FALSE(offline.unlockedRivals.empty());
  offline.unlockedRivals[0].xp = 5;  // experience the account never paid for
  offline.hasLocalSave = true;
  WriteSave(offline);
  Open("http://127.0.0.1:" + std::to_string(server->Port()), false);  // the kept session logs in
  WaitFor([this] { return TopTitle() == "Error"; });
  ASSERT_EQ(TopTitle(), "Error");
  EXPECT_NE(TopText().find("Wrong price"), std::string::npos) << TopText();
  Press("Okay");
  WaitUntilSettled();
  const std::string rivalID = offline.unlockedRivals[0].rivalID;
  EXPECT_EQ(menu().user.GetRivalXP(rivalID), 2);
  LocalUserData after = Save();
  EXPECT_EQ(after.unlockedRivals.at(0).xp, 2);
  EXPECT_FALSE(after.hasLocalSave);
  // A switch turned in the settings reaches the file.
  DismissPopUps();
  Click(MenuScene::SETTINGS);
  Click(&menu().settingsUI->musicButton->gameObject());
  auto savedNoMusic = [this] {
    const std::vector<std::string> flags = Save().flags;
    return std::count(flags.begin(), flags.end(), User::USERFLAG_SETTING_NO_MUSIC) == 1;
  };
  WaitFor(savedNoMusic);
  EXPECT_TRUE(savedNoMusic());
  EXPECT_EQ(Save().serverSaveCount, Account("alan")["scriptData"]["serverSaveCount"]);
}

// An account may hold more coins than the old save limit: logging in again cuts nothing.
TEST_P(MergeServerTest, CoinsAboveAHundredThousandSurviveEveryLogin) {
  std::string command = std::string(KORVATH_SERVER_BINARY) + " --db '" + db_ + "' --admin-create rich >/dev/null";
  FILE* in = popen(command.c_str(), "w");
  ASSERT_TRUE(in);
  std::fputs((std::string(kPassword) + "\n").c_str(), in);
  ASSERT_EQ(pclose(in), 0);
  ASSERT_EQ(Event("rich", "AddCoins", {{"coins", 150000}, {"requestId", "rich-coins-000001"}})["coins"], 150000);
  for (int visit = 0; visit < 2; ++visit) {
    if (visit == 0) {
      OpenOnline();
      Enter("Login", "rich");
    } else {
      Reopen();  // with the kept session
      WaitUntilSettled();
    }
    EXPECT_EQ(menu().user.coins(), 150000) << visit;
    DismissPopUps();  // the privacy policy the account never accepted
    Close();
  }
  EXPECT_EQ(Account("rich")["currency1"], 150000);
  EXPECT_EQ(Save().coins, 150000);
}

}  // namespace
}  // namespace korvath
