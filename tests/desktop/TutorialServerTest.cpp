// A tutorial as a player meets it online: started from the Learn dialog in the window offscreen,
// played on the server's ticket, its completion booked from its record and its coins paid by a
// korvath-server of the test's own (SQLite and PostgreSQL).
#include "ServerWindowTest.h"

namespace korvath {
namespace {

using nlohmann::json;

class TutorialServerTest : public test::ServerWindowTest {};

INSTANTIATE_TEST_SUITE_P(Stores, TutorialServerTest, ::testing::Values("sqlite", "postgresql"));

TEST_P(TutorialServerTest, ATutorialPlayedInTheWindowIsBookedAndPaidByTheServer) {
  OpenOnline();
  Enter("Register", "ada");
  DismissPopUps();
  ASSERT_TRUE(PlayTutorial(0));
  DismissPopUps();
  json account = Account("ada");
  EXPECT_EQ(account["scriptData"]["tutorialsCompleted"], json::array({"basicsMerged"}));
  EXPECT_EQ(account["currency1"], 50);
  EXPECT_EQ(user().coins(), 50);
  EXPECT_TRUE(user().CompletedTutorial("basicsMerged"));
  // Played again: nothing more is paid.
  ASSERT_TRUE(PlayTutorial(0));
  DismissPopUps();
  EXPECT_EQ(Account("ada")["currency1"], 50);
}

}  // namespace
}  // namespace korvath
